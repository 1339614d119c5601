import { ICON_PREFIX } from "../../catalogue/iconKeys";
import type { ActivityFields, ActivityGoal } from "../../core/records";
import { monthlySchedule, scheduleSum, weeklySchedule } from "../goals/schedule";
import type { ActivityFormState } from "./formState";

function goalOf(form: ActivityFormState): ActivityGoal | null {
  if (!form.goalEnabled) return null;
  const { goalType, periodType } = form;
  const schedule =
    periodType === "weekly"
      ? weeklySchedule(form.customSchedule)
      : periodType === "monthly"
        ? monthlySchedule(form.customSchedule)
        : null;
  if (schedule && form.customSchedule) {
    return {
      goalType,
      targetMinutes: scheduleSum(schedule),
      periodType,
      customSchedule: { type: form.customSchedule.type, schedule: { ...schedule } },
    };
  }
  return { goalType, targetMinutes: form.targetMinutes, periodType };
}

/**
 * What a create or update sends. The name goes as typed; the split only for a trackable
 * activity while areas are in use, so saving with areas off clears it; the icon colour only
 * with a named icon.
 */
export function requestBody(form: ActivityFormState, usesAreas: boolean): ActivityFields {
  const icon = form.icon.trim();
  return {
    name: form.name,
    icon: icon === "" ? null : icon,
    parent_id: form.parent_id,
    trackable: form.trackableEnabled,
    assignments:
      form.trackableEnabled && usesAreas
        ? // Validation refuses a row without an area before anything is sent.
          form.assignments.flatMap(({ area_id, percentage }) =>
            area_id === null ? [] : [{ area_id, percentage }],
          )
        : [],
    icon_color: icon.startsWith(ICON_PREFIX) ? form.iconColor : null,
    goal: goalOf(form),
  };
}
