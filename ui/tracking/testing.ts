import type { Activity, Area } from "../core/records";

/** An activity record with plausible defaults: trackable, top level, no goal, nothing today. */
export function activity(fields: Partial<Activity> & Pick<Activity, "id">): Activity {
  return {
    name: `Activity ${String(fields.id)}`,
    icon: null,
    icon_color: null,
    parent_id: null,
    order: 0,
    trackable: true,
    assignments: [],
    goal: null,
    todayTrackedTime: { hours: 0, minutes: 0, seconds: 0 },
    ...fields,
  };
}

export function area(id: number, name: string, color: string | null = "#10b981"): Area {
  return { id, name, color };
}
