import type { TimeEntry } from "../records";

// Time rules every timer of the interface shares. Instants are milliseconds since the epoch.

/** The local midnight that begins the day of `now`. */
function localMidnight(now: number): number {
  const day = new Date(now);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

/** Whole seconds from the later of `start` and today's local midnight to `now`; never negative. */
export function elapsedTodaySeconds(start: number, now: number): number {
  const from = Math.max(start, localMidnight(now));
  return Math.max(0, Math.floor((now - from) / 1000));
}

/** What a finished entry adds to its activity's total for today (the day of `now`). */
export function todayCreditSeconds(entry: TimeEntry, now: number = Date.now()): number {
  if (!entry.end_time) return 0;
  const from = Math.max(Date.parse(entry.start_time), localMidnight(now));
  const seconds = Math.floor((Date.parse(entry.end_time) - from) / 1000);
  return Number.isFinite(seconds) ? Math.max(0, seconds) : 0;
}
