import { formatTarget } from "../../core/locale/durations";
import type { ActivityGoal, GoalPeriodType, GoalType } from "../../core/records";
import { chosenDates, monthlySchedule, scheduleSum, weeklySchedule } from "./schedule";

const PREFIX: Record<GoalType, string> = { minimum: "Min", maximum: "Max", exact: "Target" };

const UNIT: Record<GoalPeriodType, string> = {
  daily: "day",
  workday: "workday",
  weekend: "weekend",
  weekly: "week",
  monthly: "month",
};

/** The most dates a monthly summary names one by one; more read as a count. */
const DATES_NAMED = 3;

/**
 * A goal in a few words for its catalogue line: "Min 3h/week (MON/WED/FRI)",
 * "Target 3h 30m/month (1/15/last)", "Max 1h/day".
 */
export function goalSummary(goal: ActivityGoal): string {
  const prefix = PREFIX[goal.goalType];
  if (goal.periodType === "weekly") {
    const schedule = weeklySchedule(goal.customSchedule);
    if (schedule) {
      const days = Object.keys(schedule)
        .filter((day) => (schedule[day] ?? 0) > 0)
        .map((day) => day.slice(0, 3).toUpperCase());
      return withDays(`${prefix} ${formatTarget(scheduleSum(schedule))}/week`, days.join("/"));
    }
  }
  if (goal.periodType === "monthly") {
    const schedule = monthlySchedule(goal.customSchedule);
    if (schedule) {
      const dates = chosenDates(schedule).filter((date) => (schedule[date] ?? 0) > 0);
      const named = dates.length <= DATES_NAMED ? dates.join("/") : `${dates.length} dates`;
      return withDays(`${prefix} ${formatTarget(scheduleSum(schedule))}/month`, named);
    }
  }
  return `${prefix} ${formatTarget(goal.targetMinutes)}/${UNIT[goal.periodType]}`;
}

function withDays(summary: string, days: string): string {
  return days === "" ? summary : `${summary} (${days})`;
}
