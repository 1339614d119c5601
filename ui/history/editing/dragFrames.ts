import { useSyncExternalStore } from "react";
import type { Span } from "./edgeDrag";

/** What one frame of a drag shows: the moved spans and where the pointer is. */
export interface DragFrame {
  entry: Span;
  /** The entry above, whose start moves with a shared edge. */
  neighbour: Span | null;
  offset: number;
  /** Where the magnifier follows: the pointer's height, or the handle's for the keyboard. */
  screenY: number;
}

/**
 * The drag's frames, outside React's state: only the few parts that draw the moving edge (the
 * dragged blocks, the gap beside them, the day's total, the magnifier) listen, so a frame never
 * redraws the whole timeline.
 */
export class DragFrames {
  private frame: DragFrame | null = null;
  private readonly listeners = new Set<() => void>();

  readonly current = (): DragFrame | null => this.frame;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  show(frame: DragFrame | null): void {
    this.frame = frame;
    for (const listener of this.listeners) listener();
  }
}

/** The current frame, redrawing the caller on each new one. */
export function useDragFrame(frames: DragFrames): DragFrame | null {
  return useSyncExternalStore(frames.subscribe, frames.current);
}

/** A value drawn from the frames; the caller redraws only when it changes. */
export function useDragValue<T>(frames: DragFrames, pick: (frame: DragFrame | null) => T): T {
  return useSyncExternalStore(frames.subscribe, () => pick(frames.current()));
}
