// The day timeline's entries: each clipped to the selected day, with a running end at the
// present, latest first and the running entry on top. Instants are milliseconds.
import { parseLocalDate } from "../../core/locale/localDate";
import type { LocalDate, TimeEntry } from "../../core/records";

const HOUR_MS = 3_600_000;
export const MINUTE_MS = 60_000;

/** The first (00:00:00.000) and last (23:59:59.999) millisecond of a local day. */
export interface DayBounds {
  start: number;
  end: number;
}

export function dayBounds(day: LocalDate): DayBounds {
  const start = parseLocalDate(day);
  if (!start) throw new Error(`not a day: ${day}`);
  const next = new Date(start);
  next.setDate(next.getDate() + 1);
  return { start: start.getTime(), end: next.getTime() - 1 };
}

export interface DisplayEntry extends TimeEntry {
  startTime: number;
  endTime: number;
}

/** The entry's end as the day timeline counts it: the present while it runs, else an hour. */
function drawnEnd(entry: TimeEntry, start: number, now: number): number {
  if (entry.is_active) return now;
  const end = entry.end_time === null ? Number.NaN : Date.parse(entry.end_time);
  return Number.isNaN(end) ? start + HOUR_MS : end;
}

export function displayEntries(
  entries: readonly TimeEntry[],
  bounds: DayBounds,
  now: number,
): DisplayEntry[] {
  const seen = new Set<number>();
  const shown: DisplayEntry[] = [];
  for (const entry of entries) {
    const start = Date.parse(entry.start_time);
    if (seen.has(entry.id) || Number.isNaN(start)) continue;
    seen.add(entry.id);
    shown.push({
      ...entry,
      startTime: Math.max(start, bounds.start),
      endTime: Math.min(drawnEnd(entry, start, now), bounds.end),
    });
  }
  shown.sort((a, b) => b.startTime - a.startTime);
  const running = shown.findIndex((entry) => entry.is_active);
  if (running > 0) shown.unshift(...shown.splice(running, 1));
  return shown;
}

/** Whether an entry reaches into the day: it starts by the day's end and ends after its start. */
export function belongsToDay(entry: TimeEntry, bounds: DayBounds, now: number): boolean {
  const start = Date.parse(entry.start_time);
  const end = entry.end_time === null ? now : Date.parse(entry.end_time);
  return start <= bounds.end && end >= bounds.start;
}

/** The whole minutes an entry is drawn for (rounded down). */
export function wholeMinutes(entry: Pick<DisplayEntry, "startTime" | "endTime">): number {
  return Math.max(0, Math.floor((entry.endTime - entry.startTime) / MINUTE_MS));
}

/** The day's total: every drawn entry's whole minutes, each rounded down on its own. */
export function dayTotalMinutes(entries: readonly DisplayEntry[]): number {
  return entries.reduce((sum, entry) => sum + wholeMinutes(entry), 0);
}
