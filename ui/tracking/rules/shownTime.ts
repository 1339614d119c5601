// The time a tile or row shows: base + carry + running. The base is the store's total (of today,
// or of the chosen period); the carry keeps a finished run on screen until the store's new total
// has arrived, so the figure stays steady across a stop.

/** A run shorter than this is not kept on screen after it stops. */
const CARRY_MIN_SECONDS = 5;

export interface ShownTimeState {
  /** The base last seen; a change of it clears the carry. */
  base: number | null;
  carry: number;
  /** The running value last seen while running; 0 when not running. */
  lastRunning: number;
  /** The tick in which the base changed while running: that drawing leaves the run out. */
  heldTick: number | null;
  /** List rows: the calendar day last seen while running ("yyyy-MM-dd"). */
  date: string | null;
  /** List rows: the base belongs to a day that has ended; it counts as 0 until it changes. */
  staleBase: boolean;
}

export interface ShownTimeInput {
  base: number;
  /** Seconds of the run so far when this activity is the running one, else null. */
  running: number | null;
  /** The tick the running value was taken at. */
  tick: number;
  /** List rows only: the calendar day of the tick. */
  date?: string;
}

export const initialShownTime: ShownTimeState = {
  base: null,
  carry: 0,
  lastRunning: 0,
  heldTick: null,
  date: null,
  staleBase: false,
};

/**
 * One drawing: the state after seeing `input`, and the seconds to show. Seeing the same input
 * twice gives the same figure, so a drawing may be repeated.
 */
export function nextShownTime(
  state: ShownTimeState,
  input: ShownTimeInput,
): { state: ShownTimeState; shown: number } {
  const isRunning = input.running !== null;
  let { carry, lastRunning, heldTick, date, staleBase } = state;

  const baseChanged = state.base !== null && state.base !== input.base;
  if (baseChanged) {
    // The store's new total holds the finished run: nothing to carry, nothing to add this time.
    carry = 0;
    staleBase = false;
    heldTick = isRunning ? input.tick : null;
  }

  if (!isRunning && lastRunning > 0) {
    if (!baseChanged && lastRunning >= CARRY_MIN_SECONDS) carry += lastRunning;
    lastRunning = 0;
  }

  // The day is watched only while running; each run starts watching afresh.
  if (!isRunning) date = null;
  else if (input.date !== undefined) {
    if (date !== null && input.date !== date) {
      // Past midnight the row counts only the new day's time.
      carry = 0;
      staleBase = true;
    }
    date = input.date;
  }

  let running = 0;
  if (input.running !== null) {
    lastRunning = input.running;
    if (heldTick !== input.tick) running = input.running;
  }

  const next: ShownTimeState = { base: input.base, carry, lastRunning, heldTick, date, staleBase };
  return { state: next, shown: (staleBase ? 0 : input.base) + carry + running };
}

export function sameShownTimeState(a: ShownTimeState, b: ShownTimeState): boolean {
  return (
    a.base === b.base &&
    a.carry === b.carry &&
    a.lastRunning === b.lastRunning &&
    a.heldTick === b.heldTick &&
    a.date === b.date &&
    a.staleBase === b.staleBase
  );
}
