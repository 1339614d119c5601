import type { Activity, StatisticsItem, TrackedTime } from "../../core/records";
import { addSecondsToTrackedTime } from "../../core/store/trackedTime";
import { periodGoal } from "./goals";

export function trackedSeconds(time: Partial<TrackedTime> | null | undefined): number {
  return (time?.hours ?? 0) * 3600 + (time?.minutes ?? 0) * 60 + (time?.seconds ?? 0);
}

/**
 * Each activity's total over the period in seconds, from the statistics' minutes. The running
 * activity's run so far is taken out (never below 0): its tile adds it back as it ticks.
 */
export function periodSeconds(
  items: readonly Pick<StatisticsItem, "id" | "minutes">[],
  running: { activityId: number; seconds: number } | null,
): Map<number, number> {
  const totals = new Map<number, number>();
  for (const item of items) {
    let seconds = Math.round(60 * item.minutes);
    if (running?.activityId === item.id) seconds = Math.max(0, seconds - running.seconds);
    totals.set(item.id, seconds);
  }
  return totals;
}

/**
 * The activities as the views draw them for a week, month or year: the period's total in place
 * of today's, and the goal summed over the period's `days`.
 */
export function withPeriodTotals(
  activities: readonly Activity[],
  totals: ReadonlyMap<number, number>,
  days: readonly Date[],
): Activity[] {
  return activities.map((activity) => ({
    ...activity,
    todayTrackedTime: addSecondsToTrackedTime(null, totals.get(activity.id) ?? 0),
    goal: periodGoal(activity.goal, days),
  }));
}
