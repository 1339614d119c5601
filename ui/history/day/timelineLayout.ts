// The day timeline as a stack: entry blocks, and between two entries a gap, a shared edge, or
// nothing (they overlap). Heights follow the length at 120 px per hour, with a floor.
import { MINUTE_MS, type DisplayEntry } from "./displayEntries";

const PX_PER_HOUR = 120;
const BLOCK_MIN_PX = 90;
const GAP_MIN_PX = 40;

function lengthPx(ms: number, floor: number): number {
  const minutes = Math.max(0, Math.floor(ms / MINUTE_MS));
  return Math.max(floor, (minutes / 60) * PX_PER_HOUR);
}

/** An entry block: 90 px up to 30 minutes, then 120 px per hour. */
export function blockHeight(ms: number): number {
  return lengthPx(ms, BLOCK_MIN_PX);
}

/** A gap: 120 px per hour, never below 40 px (also when it is dragged shut). */
export function gapHeight(ms: number): number {
  return lengthPx(ms, GAP_MIN_PX);
}

type EntryItem = {
  kind: "entry";
  entry: DisplayEntry;
  /** The entry drawn above (later), and below (earlier), in the display order. */
  above: DisplayEntry | null;
  below: DisplayEntry | null;
  /** Square corners where a shared edge joins it to its neighbour. */
  roundTop: boolean;
  roundBottom: boolean;
};

type GapItem = {
  kind: "gap";
  key: string;
  upper: DisplayEntry;
  lower: DisplayEntry;
  /** Untracked time between the earlier entry's end and the later one's start. */
  start: number;
  end: number;
};

type SharedItem = {
  kind: "shared";
  key: string;
  upper: DisplayEntry;
  lower: DisplayEntry;
};

export type TimelineItem = EntryItem | GapItem | SharedItem;

/** The free edge being dragged, which keeps its gap drawn even when that has shrunk to nothing. */
export interface DraggedEdge {
  entryId: number;
  edge: "top" | "bottom";
}

function holdsGapOpen(upper: DisplayEntry, lower: DisplayEntry, drag: DraggedEdge | null) {
  if (!drag) return false;
  return (
    (drag.edge === "bottom" && drag.entryId === upper.id) ||
    (drag.edge === "top" && drag.entryId === lower.id)
  );
}

type Between = "gap" | "shared" | "none";

function between(upper: DisplayEntry, lower: DisplayEntry, drag: DraggedEdge | null): Between {
  if (holdsGapOpen(upper, lower, drag) && upper.startTime >= lower.endTime) return "gap";
  if (upper.startTime > lower.endTime) return "gap";
  if (upper.startTime === lower.endTime) return "shared";
  return "none";
}

/** The stack for display entries in their order (latest first). */
export function timelineItems(
  entries: readonly DisplayEntry[],
  drag: DraggedEdge | null = null,
): TimelineItem[] {
  const joins: Between[] = [];
  for (let i = 0; i + 1 < entries.length; i++) {
    const upper = entries[i];
    const lower = entries[i + 1];
    if (upper && lower) joins.push(between(upper, lower, drag));
  }
  const items: TimelineItem[] = [];
  entries.forEach((entry, i) => {
    const above = entries[i - 1] ?? null;
    const below = entries[i + 1] ?? null;
    items.push({
      kind: "entry",
      entry,
      above,
      below,
      roundTop: joins[i - 1] !== "shared",
      roundBottom: joins[i] !== "shared",
    });
    const join = joins[i];
    if (!below || join === undefined || join === "none") return;
    const key = `${String(entry.id)}-${String(below.id)}`;
    if (join === "shared") items.push({ kind: "shared", key, upper: entry, lower: below });
    else
      items.push({
        kind: "gap",
        key,
        upper: entry,
        lower: below,
        start: below.endTime,
        end: entry.startTime,
      });
  });
  return items;
}
