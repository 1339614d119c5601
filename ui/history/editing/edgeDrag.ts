// Moving an entry's edge on the day timeline: which edges may move, what the blocks show while
// the pointer moves, and the instant a release sends. 120 px are one hour; moving up is later.
// An entry's top edge is its end, its bottom edge its start; "above" is the later neighbour.
import type { DayBounds } from "../day/displayEntries";

const MINUTE = 60_000;
const SECOND = 1_000;
/** A shared edge between two entries this short (or shorter) does not move. */
const INERT_SHARED_MS = 62_000;
/** An end this close to the present belongs to an entry that has only just stopped. */
const JUST_NOW_MS = 2_000;

export type Edge = "top" | "bottom";

export interface Span {
  startTime: number;
  endTime: number;
}

export interface SpanWithId extends Span {
  id: number;
}

/** What a drag holds from its start: the entry and its neighbours as they were then. */
export interface EdgeDrag {
  entryId: number;
  edge: Edge;
  startY: number;
  initial: Span;
  above: SpanWithId | null;
  below: SpanWithId | null;
  /** A top edge that touches the entry above: both move together. */
  shared: boolean;
  bounds: DayBounds;
}

export function beginDrag(
  entry: SpanWithId,
  edge: Edge,
  above: SpanWithId | null,
  below: SpanWithId | null,
  startY: number,
  bounds: DayBounds,
): EdgeDrag {
  return {
    entryId: entry.id,
    edge,
    startY,
    initial: { startTime: entry.startTime, endTime: entry.endTime },
    above,
    below,
    shared: edge === "top" && above !== null && above.startTime === entry.endTime,
    bounds,
  };
}

/** The pointer's travel as seconds: 30 s per pixel, up is positive. */
export function offsetSeconds(startY: number, y: number): number {
  return Math.round(-30 * (y - startY)) || 0;
}

const clamp = (value: number, low: number, high: number) => Math.min(Math.max(value, low), high);

/** The moving instant as the blocks show it while the pointer is at `offset` seconds. */
export function previewInstant(drag: EdgeDrag, offset: number): number {
  const { initial, above, below, bounds } = drag;
  const moved = offset * SECOND;
  if (drag.edge === "bottom") {
    let start = initial.startTime + moved;
    if (below) start = Math.max(start, below.endTime);
    start = Math.max(start, bounds.start);
    return Math.min(start, initial.endTime - MINUTE);
  }
  if (drag.shared && above) {
    let at = initial.endTime + moved;
    const upperShort = above.endTime - above.startTime < MINUTE;
    const lowerShort = initial.endTime - initial.startTime < MINUTE;
    if (upperShort) at = Math.min(at, initial.endTime);
    if (lowerShort) at = Math.max(at, initial.endTime, initial.startTime + MINUTE);
    if (!upperShort) at = Math.min(at, above.endTime - MINUTE);
    if (!lowerShort) at = Math.max(at, initial.startTime + MINUTE);
    return clamp(at, bounds.start, bounds.end);
  }
  let end = initial.endTime + moved;
  if (above) end = Math.min(end, above.startTime);
  end = Math.min(end, bounds.end);
  return Math.max(end, initial.startTime + MINUTE);
}

/** The dragged entry and (for a shared edge) its upper neighbour as the blocks show them. */
export function previewSpans(
  drag: EdgeDrag,
  offset: number,
): { entry: Span; neighbour: Span | null } {
  const at = previewInstant(drag, offset);
  const { initial, above } = drag;
  if (drag.edge === "bottom") return { entry: { ...initial, startTime: at }, neighbour: null };
  return {
    entry: { ...initial, endTime: at },
    neighbour: drag.shared && above ? { startTime: at, endTime: above.endTime } : null,
  };
}

const up = (t: number) => Math.ceil(t / SECOND) * SECOND;
const down = (t: number) => Math.floor(t / SECOND) * SECOND;

export interface Commit {
  instant: number;
  /** A free edge that lands exactly on its neighbour: the gap has closed. */
  closesGap: boolean;
}

/** What a release at `y` sends; null when the edge is locked or moved less than a second. */
export function commitInstant(drag: EdgeDrag, y: number): Commit | null {
  const { initial, above, below, bounds } = drag;
  const moved = 1000 * offsetSeconds(drag.startY, y);
  let instant: number;
  let neighbourEdge: number | null = null;
  if (drag.edge === "top") {
    const from = initial.endTime;
    const min = up(initial.startTime) + MINUTE;
    instant = Math.max(from + moved, min);
    if (drag.shared && above) {
      const max = down(above.endTime) - MINUTE;
      if (max < min) return null;
      instant = Math.min(instant, max);
    } else if (above) {
      instant = Math.min(instant, above.startTime);
      neighbourEdge = above.startTime;
    }
    instant = Math.min(instant, bounds.end);
    if (Math.abs(instant - from) < SECOND) return null;
  } else {
    const from = initial.startTime;
    instant = Math.min(from + moved, down(initial.endTime) - MINUTE);
    if (below) {
      instant = Math.max(instant, below.endTime);
      neighbourEdge = below.endTime;
    }
    instant = Math.max(instant, bounds.start);
    if (Math.abs(instant - from) < SECOND) return null;
  }
  return { instant, closesGap: neighbourEdge !== null && instant === neighbourEdge };
}

export interface EdgeHandles {
  top: boolean;
  bottom: boolean;
}

interface HandleEntry extends Span {
  is_active: boolean;
}

/**
 * Which free handles an entry shows. A shared edge has one handle of its own between the two
 * blocks; a running entry's end, an end just now, and edges beyond the day do not move.
 */
export function freeHandles(
  entry: HandleEntry,
  above: Span | null,
  below: Span | null,
  bounds: DayBounds,
  now: number,
): EdgeHandles {
  const topShared = above !== null && above.startTime === entry.endTime;
  const bottomShared = below !== null && below.endTime === entry.startTime;
  return {
    top:
      !topShared &&
      !entry.is_active &&
      Math.abs(entry.endTime - now) > JUST_NOW_MS &&
      entry.endTime < bounds.end,
    bottom: !bottomShared && entry.startTime > bounds.start,
  };
}

/** A shared handle moves only when one of the two entries is longer than 62 seconds. */
export function sharedHandleInert(upper: Span, lower: Span): boolean {
  return (
    upper.endTime - upper.startTime <= INERT_SHARED_MS &&
    lower.endTime - lower.startTime <= INERT_SHARED_MS
  );
}
