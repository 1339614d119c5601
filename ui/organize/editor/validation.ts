import {
  DAY_LIMIT_MINUTES,
  chosenDates,
  monthlySchedule,
  weekDayName,
  weeklySchedule,
} from "../goals/schedule";
import type { ActivityFormState } from "./formState";

/** The form's fields that can carry a message. */
export type FormField = "name" | "assignments" | "goal" | "trackable";

export type FormErrors = Partial<Record<FormField, string>>;

function assignmentsError({ assignments }: ActivityFormState): string | undefined {
  // Each check that fails replaces the message of the one before.
  let error: string | undefined;
  if (assignments.some((row) => row.area_id === null)) {
    error = "All assignments must have an area selected";
  }
  const areaIds = assignments.flatMap((row) => (row.area_id === null ? [] : [row.area_id]));
  if (new Set(areaIds).size !== areaIds.length) {
    error = "Cannot assign the same area multiple times";
  }
  const total = assignments.reduce((sum, row) => sum + row.percentage, 0);
  if (total !== 100) error = `Total percentage must equal 100% (current: ${total}%)`;
  if (assignments.some((row) => row.percentage < 1 || row.percentage > 100)) {
    error = "Each percentage must be between 1 and 100";
  }
  return error;
}

function goalError(form: ActivityFormState): string | undefined {
  if (form.periodType === "weekly") {
    const schedule = weeklySchedule(form.customSchedule);
    if (!schedule) return "Weekly schedule requires at least one day with a goal";
    const days = Object.keys(schedule);
    if (!days.some((day) => (schedule[day] ?? 0) > 0)) {
      return "Select at least one day with a goal";
    }
    const tooLong = days.find((day) => (schedule[day] ?? 0) > DAY_LIMIT_MINUTES);
    return tooLong === undefined ? undefined : `${weekDayName(tooLong)} cannot exceed 24 hours`;
  }
  if (form.periodType === "monthly") {
    const schedule = monthlySchedule(form.customSchedule);
    if (!schedule) return "Monthly schedule requires at least one date with a goal";
    const dates = chosenDates(schedule);
    if (!dates.some((date) => (schedule[date] ?? 0) > 0)) {
      return "Select at least one date with a goal";
    }
    const tooLong = dates.find((date) => (schedule[date] ?? 0) > DAY_LIMIT_MINUTES);
    if (tooLong === undefined) return undefined;
    return tooLong === "last"
      ? "Last day cannot exceed 24 hours"
      : `Day ${tooLong} cannot exceed 24 hours`;
  }
  if (form.targetMinutes < 1) return "Please set a target duration";
  if (form.targetMinutes > DAY_LIMIT_MINUTES) {
    return `Target duration cannot exceed ${Math.floor(DAY_LIMIT_MINUTES / 60)} hours`;
  }
  return undefined;
}

/**
 * The form's messages, in the order a person reads the form. The split is checked only where it
 * will be sent: on a trackable activity, with areas in use, once it has rows.
 */
export function validateForm(form: ActivityFormState, usesAreas: boolean): FormErrors {
  const errors: FormErrors = {};
  if (form.name.trim() === "") errors.name = "Name is required";
  if (form.trackableEnabled && usesAreas && form.assignments.length > 0) {
    const error = assignmentsError(form);
    if (error) errors.assignments = error;
  }
  if (form.goalEnabled) {
    const error = goalError(form);
    if (error) errors.goal = error;
  }
  return errors;
}
