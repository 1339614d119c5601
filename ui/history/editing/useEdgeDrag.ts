import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type PointerEvent,
} from "react";
import { flushSync } from "react-dom";
import type { DayBounds, DisplayEntry } from "../day/displayEntries";
import { DragFrames } from "./dragFrames";
import {
  beginDrag,
  commitInstant,
  offsetSeconds,
  previewSpans,
  type Commit,
  type Edge,
  type EdgeDrag,
} from "./edgeDrag";

/** A touch must rest this long on a handle before it drags; the handle shows it after 50 ms. */
const TOUCH_HOLD_MS = 150;
const TOUCH_ARM_MS = 50;
const TOUCH_SLOP_PX = 10;
/** One arrow key press moves the edge a minute (2 px); with Shift a quarter of an hour. */
const KEY_STEP_PX = 2;
const KEY_STEP_LARGE_PX = 30;

export interface DragView {
  drag: EdgeDrag;
  /** The entry above whose start moves along with a shared edge. */
  sharedNeighbourId: number | null;
  /** The display list as it was when the drag began: nothing rebuilds it meanwhile. */
  frozen: readonly DisplayEntry[];
  timelineLeft: number;
  committing: boolean;
}

export interface EdgeDragOptions {
  bounds: DayBounds;
  /** The display list as it is now. */
  current: () => readonly DisplayEntry[];
  /** Sends a released edge and applies the answer; failures are its own to report. */
  send: (view: DragView, commit: Commit) => Promise<void>;
  /** The gap was dragged shut: a burst at this height. */
  onGapClosed: (screenY: number) => void;
  timelineLeft: () => number;
}

export interface EdgeDragControls {
  /** Set when a drag begins and ends; its moves go to `frames`. */
  view: DragView | null;
  frames: DragFrames;
  /** The handle a touch is resting on, about to engage ("<entry id>-<edge>"). */
  armed: string | null;
  onPointerDown: (event: PointerEvent<HTMLElement>, entryId: number, edge: Edge) => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>, entryId: number, edge: Edge) => void;
  onBlur: () => void;
}

type Input = "pointer" | "keyboard";

interface Live {
  view: DragView | null;
  /** The rounded offset last drawn. */
  offset: number;
  input: Input | null;
  /** The last pointer (or keyboard) position, in the drag's own coordinates. */
  y: number;
  frame: number | null;
  cleanup: (() => void) | null;
}

/**
 * Dragging an entry's edge: by mouse at once, by touch after resting on the handle, or by the
 * arrow keys (Enter saves, Escape cancels). Pointer moves are taken at most once per frame, and
 * only a change of the rounded offset redraws.
 */
export function useEdgeDrag(options: EdgeDragOptions): EdgeDragControls {
  const [view, setView] = useState<DragView | null>(null);
  const [armed, setArmed] = useState<string | null>(null);
  const opts = useRef(options);
  useEffect(() => {
    opts.current = options;
  });
  const live = useRef<Live>({
    view: null,
    offset: 0,
    input: null,
    y: 0,
    frame: null,
    cleanup: null,
  });
  const [frames] = useState(() => new DragFrames());

  const show = useCallback(
    (next: DragView | null) => {
      live.current.view = next;
      if (!next) frames.show(null);
      setView(next);
    },
    [frames],
  );

  const stop = useCallback(() => {
    const state = live.current;
    if (state.frame !== null) cancelAnimationFrame(state.frame);
    state.cleanup?.();
    Object.assign(state, { input: null, frame: null, cleanup: null });
    show(null);
  }, [show]);

  useEffect(() => stop, [stop]);

  const begin = useCallback(
    (entryId: number, edge: Edge, y: number, screenY: number, input: Input): boolean => {
      const { current, bounds, timelineLeft } = opts.current;
      const frozen = current();
      const at = frozen.findIndex((entry) => entry.id === entryId);
      const entry = frozen[at];
      if (!entry) return false;
      const above = frozen[at - 1] ?? null;
      const drag = beginDrag(entry, edge, above, frozen[at + 1] ?? null, y, bounds);
      Object.assign(live.current, { input, y, offset: 0 });
      frames.show({ ...previewSpans(drag, 0), offset: 0, screenY });
      show({
        drag,
        sharedNeighbourId: drag.shared && above ? above.id : null,
        frozen,
        timelineLeft: timelineLeft(),
        committing: false,
      });
      return true;
    },
    [frames, show],
  );

  /** Takes the latest position into the preview, unless the rounded offset is the same. */
  const follow = useCallback(
    (screenY: number) => {
      const shown = live.current.view;
      if (!shown || shown.committing) return;
      const offset = offsetSeconds(shown.drag.startY, live.current.y);
      if (offset === live.current.offset) return;
      live.current.offset = offset;
      flushSync(() => {
        frames.show({ ...previewSpans(shown.drag, offset), offset, screenY });
      });
    },
    [frames],
  );

  const release = useCallback(async () => {
    const shown = live.current.view;
    if (!shown || shown.committing) return;
    live.current.cleanup?.();
    live.current.cleanup = null;
    const { drag } = shown;
    const stillShown = opts.current.current().some((entry) => entry.id === drag.entryId);
    const commit = stillShown ? commitInstant(drag, live.current.y) : null;
    if (!commit) {
      stop();
      return;
    }
    const previous = frames.current();
    const neighbour = previous?.neighbour ?? null;
    frames.show({
      entry:
        drag.edge === "top"
          ? { ...drag.initial, endTime: commit.instant }
          : { ...drag.initial, startTime: commit.instant },
      neighbour:
        drag.edge === "top" && neighbour ? { ...neighbour, startTime: commit.instant } : null,
      offset: live.current.offset,
      screenY: previous?.screenY ?? 0,
    });
    const committing = { ...shown, committing: true };
    show(committing);
    if (commit.closesGap) opts.current.onGapClosed(previous?.screenY ?? 0);
    try {
      await opts.current.send(committing, commit);
    } finally {
      stop();
    }
  }, [frames, show, stop]);

  const listenToPointer = useCallback(
    (pointerId: number) => {
      const onMove = (event: globalThis.PointerEvent) => {
        if (event.pointerId !== pointerId) return;
        live.current.y = event.clientY;
        const screenY = event.clientY;
        live.current.frame ??= requestAnimationFrame(() => {
          live.current.frame = null;
          follow(screenY);
        });
      };
      const onUp = (event: globalThis.PointerEvent) => {
        if (event.pointerId !== pointerId) return;
        live.current.y = event.clientY;
        void release();
      };
      const onCancel = (event: globalThis.PointerEvent) => {
        if (event.pointerId === pointerId) stop();
      };
      const onKey = (event: globalThis.KeyboardEvent) => {
        if (event.key === "Escape") stop();
      };
      window.addEventListener("pointermove", onMove);
      window.addEventListener("pointerup", onUp);
      window.addEventListener("pointercancel", onCancel);
      window.addEventListener("keydown", onKey);
      live.current.cleanup = () => {
        window.removeEventListener("pointermove", onMove);
        window.removeEventListener("pointerup", onUp);
        window.removeEventListener("pointercancel", onCancel);
        window.removeEventListener("keydown", onKey);
      };
    },
    [follow, release, stop],
  );

  /** A touch drags only after resting 150 ms; moving away first leaves the page to scroll. */
  const holdTouch = useCallback(
    (event: PointerEvent<HTMLElement>, entryId: number, edge: Edge) => {
      const { pointerId, clientX, clientY } = event;
      const key = `${String(entryId)}-${edge}`;
      const timers = [
        setTimeout(() => {
          setArmed(key);
        }, TOUCH_ARM_MS),
        setTimeout(() => {
          release_();
          if (begin(entryId, edge, clientY, clientY, "pointer")) listenToPointer(pointerId);
        }, TOUCH_HOLD_MS),
      ];
      const onMove = (move: globalThis.PointerEvent) => {
        if (move.pointerId !== pointerId) return;
        if (Math.hypot(move.clientX - clientX, move.clientY - clientY) > TOUCH_SLOP_PX) cancel();
      };
      const onEnd = (end: globalThis.PointerEvent) => {
        if (end.pointerId === pointerId) cancel();
      };
      function release_() {
        for (const timer of timers) clearTimeout(timer);
        window.removeEventListener("pointermove", onMove);
        window.removeEventListener("pointerup", onEnd);
        window.removeEventListener("pointercancel", onEnd);
        setArmed(null);
      }
      function cancel() {
        release_();
        live.current.cleanup = null;
      }
      window.addEventListener("pointermove", onMove);
      window.addEventListener("pointerup", onEnd);
      window.addEventListener("pointercancel", onEnd);
      live.current.cleanup = release_;
    },
    [begin, listenToPointer],
  );

  const onPointerDown = useCallback(
    (event: PointerEvent<HTMLElement>, entryId: number, edge: Edge) => {
      if (live.current.view || live.current.cleanup || event.button !== 0) return;
      event.preventDefault();
      if (event.pointerType === "touch") {
        holdTouch(event, entryId, edge);
        return;
      }
      if (begin(entryId, edge, event.clientY, event.clientY, "pointer")) {
        listenToPointer(event.pointerId);
      }
    },
    [begin, holdTouch, listenToPointer],
  );

  const onKeyDown = useCallback(
    (event: KeyboardEvent<HTMLElement>, entryId: number, edge: Edge) => {
      const { key } = event;
      const shown = live.current.view;
      if (shown && live.current.input !== "keyboard") return;
      if (key === "Escape" && shown) {
        event.preventDefault();
        stop();
        return;
      }
      if ((key === "Enter" || key === " ") && shown) {
        event.preventDefault();
        void release();
        return;
      }
      if (key !== "ArrowUp" && key !== "ArrowDown") return;
      event.preventDefault();
      const rect = event.currentTarget.getBoundingClientRect();
      const screenY = rect.top + rect.height / 2;
      if (!shown && !begin(entryId, edge, 0, screenY, "keyboard")) return;
      const step = event.shiftKey ? KEY_STEP_LARGE_PX : KEY_STEP_PX;
      live.current.y += key === "ArrowUp" ? -step : step;
      follow(screenY);
    },
    [begin, follow, release, stop],
  );

  const onBlur = useCallback(() => {
    const shown = live.current.view;
    if (shown && !shown.committing && live.current.input === "keyboard") stop();
  }, [stop]);

  return { view, frames, armed, onPointerDown, onKeyDown, onBlur };
}
