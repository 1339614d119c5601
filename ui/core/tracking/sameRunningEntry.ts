import type { TimeEntry } from "../records";

const COMPARED = ["id", "is_active", "activity_id", "start_time", "end_time"] as const;

/** Whether a polled answer shows the same entry, so that no screen needs to redraw. */
export function sameRunningEntry(a: TimeEntry | null, b: TimeEntry | null): boolean {
  if (a === null || b === null) return a === b;
  return COMPARED.every((field) => a[field] === b[field]);
}
