// The rows the history chart draws, one per period, built from the answer and the settings.
import type { GoalType, HistoryPoint } from "../../core/records";
import { chartTop, goalBand, goalMet, showsGoal, smooth } from "./historyRules";

export interface HistoryChartRow {
  label: string;
  start: string;
  end: string;
  minutes: number;
  goal: number | null;
  met: boolean | null;
  /** The smoothed value; null when smoothing is off. */
  trend: number | null;
  /** The shaded goal band as [low, high]; null without a target. */
  band: [number, number] | null;
  bandLow: number | null;
  bandHigh: number | null;
}

export interface HistoryChartModel {
  rows: HistoryChartRow[];
  /** The goal's type when a goal is drawn, else null. */
  goalType: GoalType | null;
  /** The value axis' top; undefined lets the axis scale itself. */
  top: number | undefined;
}

export function historyChartModel(
  goalTypeOfAnswer: GoalType | null | undefined,
  points: readonly HistoryPoint[],
  smoothness: number,
): HistoryChartModel {
  const goalType = showsGoal(goalTypeOfAnswer, points) ? goalTypeOfAnswer : null;
  const top = chartTop(goalType, points);
  const smoothed =
    smoothness > 0
      ? smooth(
          points.map((point) => point.minutes),
          smoothness,
        )
      : null;
  const rows = points.map((point, index): HistoryChartRow => {
    const goal = goalType ? point.goal_minutes : null;
    const band = goalType && top !== undefined ? goalBand(goalType, goal, top) : null;
    return {
      label: point.period_label,
      start: point.start_date,
      end: point.end_date,
      minutes: point.minutes,
      goal: goal ?? null,
      met: goalType ? goalMet(goalType, point.minutes, goal) : null,
      trend: smoothed ? (smoothed[index] ?? null) : null,
      band,
      bandLow: goalType === "exact" && band ? band[0] : null,
      bandHigh: goalType === "exact" && band ? band[1] : null,
    };
  });
  return { rows, goalType, top };
}
