import type { Activity, Area, TimeEntry } from "../core/records";

// The records the backend answers with, each with plausible defaults that a test overrides
// where it matters: one place to follow when a record gains a field.

/** An activity: trackable, at the top level, in no area, without a goal ("Activity <id>"). */
export function activity(fields: Partial<Activity> = {}): Activity {
  const id = fields.id ?? 1;
  return {
    id,
    name: `Activity ${String(id)}`,
    icon: null,
    icon_color: null,
    parent_id: null,
    order: 0,
    trackable: true,
    assignments: [],
    goal: null,
    ...fields,
  };
}

/** An area without a colour ("Area <id>"). */
export function area(fields: Partial<Area> = {}): Area {
  const id = fields.id ?? 1;
  return { id, name: `Area ${String(id)}`, color: null, ...fields };
}

/** A time entry of "Work"; running unless it is given an end. */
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
