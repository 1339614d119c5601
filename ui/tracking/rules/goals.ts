import { endOfMonth, getDate } from "date-fns";
import type { ActivityGoal } from "../../core/records";

const WEEKDAY_KEYS = [
  "sunday",
  "monday",
  "tuesday",
  "wednesday",
  "thursday",
  "friday",
  "saturday",
] as const;

const positive = (value: unknown): value is number => typeof value === "number" && value > 0;

function monthlyTarget(schedule: Record<string, number>, day: Date): number {
  const date = getDate(day);
  const own = schedule[String(date)];
  if (positive(own)) return own;
  const lastDate = getDate(endOfMonth(day));
  if (date !== lastDate) return 0;
  const last = schedule.last;
  if (positive(last)) return last;
  // A target set for a day this month does not have (the 31st in April) falls on its last day.
  for (let missing = lastDate + 1; missing <= 31; missing += 1) {
    const value = schedule[String(missing)];
    if (positive(value)) return value;
  }
  return 0;
}

/** The goal's target in minutes on `day`: a number (0 for a day off), or null for no goal. */
export function goalTargetForDay(goal: ActivityGoal | null | undefined, day: Date): number | null {
  if (!goal) return null;
  const weekday = day.getDay();
  const weekend = weekday === 0 || weekday === 6;
  switch (goal.periodType) {
    case "daily":
      return goal.targetMinutes;
    case "workday":
      return weekend ? null : goal.targetMinutes;
    case "weekend":
      return weekend ? goal.targetMinutes : null;
    case "weekly": {
      const schedule = goal.customSchedule;
      if (schedule?.type !== "weekly") return null;
      const value = schedule.schedule[WEEKDAY_KEYS[weekday] ?? "sunday"];
      return positive(value) ? value : 0;
    }
    case "monthly": {
      const schedule = goal.customSchedule;
      if (schedule?.type !== "monthly") return null;
      return monthlyTarget(schedule.schedule, day);
    }
    default:
      return null;
  }
}

export type GoalStatus = "success" | "warning" | "danger";

export interface GoalProgress {
  /** How high the fill stands, 0..100. */
  fill: number;
  /** Tracked against target in percent; may pass 100. */
  progress: number;
  status: GoalStatus;
  /** Whether there is a goal to show at all. */
  applies: boolean;
}

const NO_GOAL: GoalProgress = { fill: 0, progress: 0, status: "success", applies: false };

export function goalProgress(
  trackedMinutes: number,
  target: number | null,
  // Records from older peers may carry a type this program does not know.
  goalType: string | null | undefined,
): GoalProgress {
  if (target === null) return NO_GOAL;
  if (target === 0) {
    if (trackedMinutes > 0) {
      const status = goalType === "minimum" ? "success" : "danger";
      return { fill: 100, progress: 100, status, applies: true };
    }
    return { fill: 0, progress: 0, status: "success", applies: true };
  }
  // Multiplying first keeps whole percents exact (57 of 100 minutes is 57 %, not 56.99...).
  const progress = (trackedMinutes * 100) / target;
  const fill = Math.min(100, progress);
  switch (goalType) {
    case "maximum":
      return { fill, progress, status: progress > 100 ? "danger" : "success", applies: true };
    case "minimum": {
      const status = progress >= 100 ? "success" : progress >= 70 ? "warning" : "danger";
      return { fill, progress, status, applies: true };
    }
    case "exact": {
      const off = Math.abs(100 - progress);
      const status = off <= 10 ? "success" : off <= 30 ? "warning" : "danger";
      return { fill, progress, status, applies: true };
    }
    default:
      return NO_GOAL;
  }
}

/**
 * The goal over a whole period: the day targets summed over `days` (days without a goal left
 * out), as a daily goal so that the same drawing rules apply; null when no day has one.
 */
export function periodGoal(
  goal: ActivityGoal | null | undefined,
  days: readonly Date[],
): ActivityGoal | null {
  if (!goal) return null;
  let sum = 0;
  let counted = false;
  for (const day of days) {
    const target = goalTargetForDay(goal, day);
    if (target === null) continue;
    sum += target;
    counted = true;
  }
  if (!counted) return null;
  return { ...goal, periodType: "daily", targetMinutes: sum, customSchedule: null };
}
