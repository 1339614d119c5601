import { useEffect, useSyncExternalStore } from "react";
import type { IconType } from "react-icons";
import type { IconKey } from "./iconKeys.ts";

// The glyph table weighs as much as the rest of the first page, so it arrives in a chunk of
// its own the first time a screen draws an icon key; every icon drawn so far then redraws.

type GlyphTable = Readonly<Record<IconKey, IconType>>;

let table: GlyphTable | null = null;
let pending: Promise<GlyphTable> | null = null;
const listeners = new Set<() => void>();

/** Loads the glyph table once; a failed load is tried again on the next call. */
export function loadIconGlyphs(): Promise<GlyphTable> {
  pending ??= import("./iconGlyphs.ts").then(
    (module) => {
      table = module.ICON_GLYPHS;
      for (const listener of listeners) listener();
      return table;
    },
    (error: unknown) => {
      pending = null;
      throw error;
    },
  );
  return pending;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

function snapshot(): GlyphTable | null {
  return table;
}

/** The glyph of a key, or null while the table is still on its way (or for no key). */
export function useIconGlyph(key: IconKey | null): IconType | null {
  const glyphs = useSyncExternalStore(subscribe, snapshot, snapshot);
  const missing = key !== null && glyphs === null;
  useEffect(() => {
    if (!missing) return;
    loadIconGlyphs().catch((error: unknown) => {
      console.error("Failed to load the icon glyphs:", error);
    });
  }, [missing]);
  return key === null || glyphs === null ? null : glyphs[key];
}
