import { Minimize2 } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { Tooltip } from "../../core/ui/Tooltip";
import type { FullscreenPage } from "../rules/paging";
import { FullscreenHistory } from "./FullscreenHistory";
import { SLIDE, pageTransform, usePaging } from "./usePaging";

interface FullscreenLayerProps {
  page: FullscreenPage;
  onPage: (page: FullscreenPage) => void;
  /** Leaves fullscreen; from the history page the button also opens "/history". */
  onExit: (from: "button" | "key") => void;
  /** The activity page. */
  children: ReactNode;
}

/** Keys that belong to whatever has focus rather than to the pages. */
const OWN_KEYS =
  'input, textarea, select, [contenteditable="true"], [role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"], [role="slider"]';

const PAGES: { page: FullscreenPage; label: string }[] = [
  { page: "activities", label: "Activities page" },
  { page: "history", label: "History page" },
];

/**
 * Fullscreen: a layer over the whole window with the activities and the history side by side,
 * each scrolling on its own. Escape leaves; the arrow keys, the dots, a drag or the wheel turn
 * the page.
 */
export function FullscreenLayer({ page, onPage, onExit, children }: FullscreenLayerProps) {
  const layerRef = useRef<HTMLDivElement>(null);
  const trackRef = useRef<HTMLDivElement>(null);
  const pageRefs = useRef<Partial<Record<FullscreenPage, HTMLElement | null>>>({});
  usePaging({ layerRef, trackRef, page, onPage });

  // Focus goes with the visible page, so that Tab never walks into the hidden one.
  useEffect(() => {
    pageRefs.current[page]?.focus({ preventScroll: true });
  }, [page]);

  const latest = useRef({ onPage, onExit });
  useEffect(() => {
    latest.current = { onPage, onExit };
  }, [onPage, onExit]);
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(OWN_KEYS)) return;
      if (event.key === "Escape") {
        event.preventDefault();
        latest.current.onExit("key");
      } else if (event.key === "ArrowLeft") {
        event.preventDefault();
        latest.current.onPage("activities");
      } else if (event.key === "ArrowRight") {
        event.preventDefault();
        latest.current.onPage("history");
      }
    };
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("keydown", onKeyDown);
    };
  }, []);

  return (
    <div
      ref={layerRef}
      className="fixed inset-0 z-40 touch-pan-y overflow-hidden bg-page text-neutral-900 dark:text-neutral-100"
    >
      <div
        ref={trackRef}
        className="flex h-full w-[200%]"
        style={{ transform: pageTransform(page, 0), transition: SLIDE }}
      >
        <section
          ref={(element) => {
            pageRefs.current.activities = element;
          }}
          tabIndex={-1}
          aria-label="Activities"
          className="h-full w-1/2 overflow-y-auto overscroll-contain outline-none"
          inert={page !== "activities"}
        >
          {children}
        </section>
        <section
          ref={(element) => {
            pageRefs.current.history = element;
          }}
          tabIndex={-1}
          aria-label="History"
          className="h-full w-1/2 overflow-y-auto overscroll-contain outline-none"
          inert={page !== "history"}
        >
          <FullscreenHistory />
        </section>
      </div>

      <Tooltip content="Exit fullscreen" side="left">
        <button
          type="button"
          aria-label="Exit fullscreen"
          className={cx(
            "absolute top-3 right-3 flex size-9 items-center justify-center rounded-full border border-line bg-surface/90 text-neutral-600 shadow-sm backdrop-blur transition-colors hover:bg-neutral-100 hover:text-neutral-900 dark:text-neutral-300 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
            FOCUS_RING,
          )}
          onClick={() => {
            onExit("button");
          }}
        >
          <Minimize2 className="size-4" aria-hidden />
        </button>
      </Tooltip>

      <div className="absolute inset-x-0 bottom-4 flex justify-center">
        <div className="flex items-center gap-1 rounded-full border border-line bg-surface/90 px-2 py-1.5 shadow-sm backdrop-blur">
          {PAGES.map((dot) => {
            const current = dot.page === page;
            return (
              <button
                key={dot.page}
                type="button"
                aria-label={dot.label}
                aria-current={current ? "page" : undefined}
                className={cx("flex size-5 items-center justify-center rounded-full", FOCUS_RING)}
                onClick={() => {
                  onPage(dot.page);
                }}
              >
                <span
                  className={cx(
                    "block rounded-full transition-all duration-300",
                    current
                      ? "h-2 w-5 bg-neutral-800 dark:bg-neutral-100"
                      : "size-2 bg-neutral-300 hover:bg-neutral-400 dark:bg-neutral-600 dark:hover:bg-neutral-500",
                  )}
                  aria-hidden
                />
              </button>
            );
          })}
        </div>
      </div>
    </div>
  );
}
