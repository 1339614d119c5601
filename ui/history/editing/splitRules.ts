// Splitting an entry in two: its length in whole minutes, where the slider starts, the marks
// along its track, and the instant sent.
import type { Span } from "./edgeDrag";

const MINUTE = 60_000;

/** The whole minutes from the entry's drawn start to its drawn end (the present while it runs). */
export function splitLength(span: Span): number {
  return Math.max(0, Math.floor((span.endTime - span.startTime) / MINUTE));
}

/** Only an entry of two minutes or more can be cut into two parts of at least a minute each. */
export function canSplit(span: Span): boolean {
  return splitLength(span) >= 2;
}

/** The slider starts in the middle. */
export function initialSplitMinute(length: number): number {
  return Math.floor(length / 2);
}

/**
 * The split instant: the drawn start moved to the next whole second strictly after it, plus
 * `minutes`, so that the first part never ends inside its own first second.
 */
export function splitInstant(startTime: number, minutes: number): number {
  return (Math.floor(startTime / 1000) + 1) * 1000 + minutes * MINUTE;
}

/**
 * The marks along the track, in minutes from the start: every minute (every ten above 100
 * minutes) and the end; the first and the last are the outer ones.
 */
export function splitTicks(length: number): number[] {
  const step = length > 100 ? 10 : 1;
  const count = Math.floor((length - 1) / step) + 2;
  return Array.from({ length: count }, (_, i) => (i === count - 1 ? length : i * step));
}
