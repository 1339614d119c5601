import { DEFAULT_COLOR } from "../../catalogue/palette";
import type { Activity, GoalPeriodType, GoalSchedule, GoalType } from "../../core/records";

/** One line of the area split while it is edited: the area may still be unchosen. */
export interface AssignmentRow {
  area_id: number | null;
  percentage: number;
}

/** The editor's working copy of one activity. */
export interface ActivityFormState {
  name: string;
  /** The icon value: "icon:<key>", an emoji, or empty. */
  icon: string;
  iconColor: string;
  parent_id: number | null;
  assignments: AssignmentRow[];
  trackableEnabled: boolean;
  goalEnabled: boolean;
  goalType: GoalType;
  periodType: GoalPeriodType;
  targetMinutes: number;
  customSchedule: GoalSchedule | null;
}

/** The form for a new activity, under `parentId` when one is given ("Add Child"). */
export function emptyForm(parentId: number | null = null): ActivityFormState {
  return {
    name: "",
    icon: "",
    iconColor: DEFAULT_COLOR,
    parent_id: parentId,
    assignments: [],
    trackableEnabled: true,
    goalEnabled: false,
    goalType: "minimum",
    periodType: "daily",
    targetMinutes: 0,
    customSchedule: null,
  };
}

/** The form filled from a stored activity. */
export function formFromActivity(activity: Activity): ActivityFormState {
  const { goal } = activity;
  return {
    name: activity.name,
    icon: activity.icon ?? "",
    iconColor: activity.icon_color ?? DEFAULT_COLOR,
    parent_id: activity.parent_id ?? null,
    assignments: activity.assignments.map(({ area_id, percentage }) => ({ area_id, percentage })),
    trackableEnabled: activity.trackable,
    goalEnabled: goal !== null,
    goalType: goal?.goalType ?? "minimum",
    periodType: goal?.periodType ?? "daily",
    targetMinutes: goal?.targetMinutes ?? 0,
    // A copy: the form changes its schedule, the store's record must stay as it was.
    customSchedule: goal?.customSchedule
      ? { type: goal.customSchedule.type, schedule: { ...goal.customSchedule.schedule } }
      : null,
  };
}
