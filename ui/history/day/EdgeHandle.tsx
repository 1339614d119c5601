import type { KeyboardEvent, PointerEvent } from "react";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import type { Edge } from "../editing/edgeDrag";

/** How a handle stands: idle, a touch resting on it, or its edge moving. */
export type HandleState = "idle" | "armed" | "dragging";

export interface HandleEvents {
  onPointerDown: (event: PointerEvent<HTMLElement>, entryId: number, edge: Edge) => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>, entryId: number, edge: Edge) => void;
  onBlur: () => void;
}

/** The id of the one text that tells how a handle moves. */
export const HANDLE_HINT_ID = "timeline-handle-hint";

interface EdgeHandleProps {
  entryId: number;
  edge: Edge;
  label: string;
  state: HandleState;
  events: HandleEvents;
  className?: string;
}

/** A grip on an edge: dragged by pointer, or moved with the arrow keys and saved with Enter. */
export function EdgeHandle({ entryId, edge, label, state, events, className }: EdgeHandleProps) {
  return (
    <button
      type="button"
      aria-label={label}
      aria-describedby={HANDLE_HINT_ID}
      aria-pressed={state === "dragging"}
      data-edge={edge}
      onPointerDown={(event) => {
        events.onPointerDown(event, entryId, edge);
      }}
      onKeyDown={(event) => {
        events.onKeyDown(event, entryId, edge);
      }}
      onBlur={events.onBlur}
      className={cx(
        "group absolute left-1/2 z-10 flex h-4 w-16 -translate-x-1/2 cursor-ns-resize touch-none items-center justify-center rounded-full",
        FOCUS_RING,
        className,
      )}
    >
      <span
        className={cx(
          "h-1.5 rounded-full transition-all",
          state === "idle"
            ? "w-8 bg-neutral-400/70 group-hover:w-10 group-hover:bg-neutral-600 dark:bg-neutral-500/70 dark:group-hover:bg-neutral-300"
            : "w-12 bg-blue-600 dark:bg-blue-400",
          state === "armed" && "scale-110",
        )}
      />
    </button>
  );
}
