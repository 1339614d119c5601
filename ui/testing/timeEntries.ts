import type { TimeEntry } from "../core/records";

/** A time entry with plausible defaults; running unless it is given an end. */
export function timeEntry(fields: Partial<TimeEntry> = {}): TimeEntry {
  const endTime = fields.end_time ?? null;
  return {
    id: 1,
    activity_id: 10,
    activity_name: "Work",
    activity_icon: "icon:briefcase",
    activity_icon_color: "#3b82f6",
    start_time: "2024-03-05T08:00:00.000Z",
    end_time: endTime,
    is_active: endTime === null,
    ...fields,
  };
}
