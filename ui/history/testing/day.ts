import type { TimeEntry } from "../../core/records";
import { timeEntry } from "../../testing/records";
import { dayBounds, type DisplayEntry } from "../day/displayEntries";

// Local times on the tests' day, Wednesday 6 March 2024, so the tables read the same in any zone.

export const DAY = "2024-03-06";
export const BOUNDS = dayBounds(DAY);

/** Milliseconds of "HH:mm", "HH:mm:ss" or "HH:mm:ss.SSS" on the tests' day (or `day`). */
export function at(time: string, day = DAY): number {
  const [clock = "", millis = "0"] = time.split(".");
  const [h = 0, m = 0, s = 0] = clock.split(":").map(Number);
  const [year = 0, month = 1, date = 1] = day.split("-").map(Number);
  return new Date(year, month - 1, date, h, m, s, Number(millis.padEnd(3, "0"))).getTime();
}

export const iso = (time: string, day = DAY) => new Date(at(time, day)).toISOString();

/** A finished entry between two local times, or a running one without an end. */
export function entry(
  id: number,
  start: string,
  end: string | null,
  fields: Partial<TimeEntry> = {},
): TimeEntry {
  return timeEntry({
    id,
    activity_id: 10 + id,
    activity_name: `Activity ${String(id)}`,
    activity_icon: null,
    activity_icon_color: null,
    start_time: start.includes("T") ? start : iso(start),
    end_time: end === null ? null : end.includes("T") ? end : iso(end),
    ...fields,
  });
}

/** A drawn entry between two local times of the tests' day. */
export function span(id: number, start: string, end: string, running = false): DisplayEntry {
  return {
    ...entry(id, start, running ? null : end),
    startTime: at(start),
    endTime: at(end),
  };
}
