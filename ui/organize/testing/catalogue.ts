import type { Activity, Area } from "../../core/records";

/** An activity record with everything a test leaves out at its plain value. */
export function activity(id: number, name: string, fields: Partial<Activity> = {}): Activity {
  return {
    id,
    name,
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

export const WORK_AREA: Area = { id: 1, name: "Work", color: "#3b82f6" };
export const HEALTH_AREA: Area = { id: 2, name: "Health", color: "#10b981" };
