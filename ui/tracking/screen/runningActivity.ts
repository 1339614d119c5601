import type { TimeEntry } from "../../core/records";

/** The running activity and the start of its entry's part of today, in milliseconds. */
export interface RunningActivity {
  activityId: number;
  start: number;
}

export function runningActivityOf(entry: TimeEntry | null): RunningActivity | null {
  if (!entry) return null;
  const start = Date.parse(entry.today_start_time ?? entry.start_time);
  if (!Number.isFinite(start)) return null;
  return { activityId: entry.activity_id, start };
}
