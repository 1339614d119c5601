// The history dialog's arithmetic over a run of periods: summary tiles, the trend, goals met,
// the chart's top and goal bands, the smoothed line and the window of periods shown.
import type { GoalType, HistoryPeriodType, HistoryPoint } from "../../core/records";

export type Trend = "up" | "down" | "neutral";

export const TREND_TEXT: Record<Trend, string> = { up: "Up", down: "Down", neutral: "Stable" };

const mean = (values: readonly number[]) =>
  values.reduce((sum, value) => sum + value, 0) / values.length;

/**
 * With six points or more: the mean of the last three against the mean of the first three,
 * up above 110 %, down below 90 %. Fewer points are too few to tell.
 */
export function trendOf(values: readonly number[]): Trend {
  if (values.length < 6) return "neutral";
  const first = mean(values.slice(0, 3));
  const last = mean(values.slice(-3));
  if (last > first * 1.1) return "up";
  if (last < first * 0.9) return "down";
  return "neutral";
}

export interface HistorySummary {
  total: number;
  average: number;
  max: number;
  trend: Trend;
}

export function summarize(points: readonly HistoryPoint[]): HistorySummary {
  const values = points.map((point) => point.minutes);
  const total = values.reduce((sum, value) => sum + value, 0);
  return {
    total,
    average: values.length > 0 ? total / values.length : 0,
    max: values.length > 0 ? Math.max(...values) : 0,
    trend: trendOf(values),
  };
}

/** The goal is drawn when the series has a goal type and some period has a target. */
export function showsGoal(
  goalType: GoalType | null | undefined,
  points: readonly HistoryPoint[],
): goalType is GoalType {
  return !!goalType && points.some((point) => point.goal_minutes != null);
}

/**
 * Whether a period met its goal; null without a target. An exact goal is met within ±10 %
 * (compared without division, so 66 of 60 counts and a target of 0 wants no time at all).
 */
export function goalMet(goalType: GoalType, minutes: number, goal: number | null): boolean | null {
  if (goal == null) return null;
  switch (goalType) {
    case "minimum":
      return minutes >= goal;
    case "maximum":
      return minutes <= goal;
    case "exact":
      return Math.abs(minutes - goal) * 10 <= goal;
  }
}

/**
 * The top of the value axis with a goal: room above the largest value or target (more for an
 * exact goal, whose band reaches 110 % of the target). Without a goal the axis scales itself.
 */
export function chartTop(
  goalType: GoalType | null,
  points: readonly HistoryPoint[],
): number | undefined {
  if (!goalType) return undefined;
  const goals = points.map((point) => point.goal_minutes).filter((goal) => goal != null);
  const largest = Math.max(0, ...points.map((point) => point.minutes), ...goals);
  if (goalType === "exact") return 1.15 * Math.max(largest, 1.1 * (goals[0] ?? 0));
  return 1.3 * largest;
}

// Steps (minutes) a duration axis may count in: each reads as a round duration.
const TICK_STEPS = [5, 10, 15, 30, 60, 120, 180, 300, 600, 900, 1200, 1800, 3000, 6000, 12_000];
const MOST_TICK_STEPS = 4;

/**
 * The value axis' labelled ticks below a fixed top: 0 and whole multiples of a round step, at most
 * four steps. The top itself (an odd figure such as 1.3 × the largest value) stays unlabelled.
 */
export function durationTicks(top: number): number[] {
  if (!(top > 0)) return [0];
  const step =
    TICK_STEPS.find((candidate) => Math.floor(top / candidate) <= MOST_TICK_STEPS) ??
    Math.ceil(top / MOST_TICK_STEPS / 6000) * 6000;
  const ticks: number[] = [];
  for (let tick = 0; tick <= top; tick += step) ticks.push(tick);
  return ticks;
}

/** The shaded band of a period's goal: above the minimum, below the maximum, ±10 % of exact. */
export function goalBand(
  goalType: GoalType,
  goal: number | null,
  top: number,
): [number, number] | null {
  if (goal == null) return null;
  switch (goalType) {
    case "minimum":
      return [goal, Math.max(goal, top)];
    case "maximum":
      return [0, goal];
    case "exact":
      return [0.9 * goal, 1.1 * goal];
  }
}

/**
 * Gaussian smoothing with sigma = 0.3 × smoothness over a reach of ceil(3 sigma); near the
 * ends each point is the mean of the weights that fall inside. Smoothness 0 leaves the values.
 */
export function smooth(values: readonly number[], smoothness: number): number[] {
  if (!(smoothness > 0)) return [...values];
  const sigma = 0.3 * smoothness;
  const radius = Math.ceil(3 * sigma);
  const weights: number[] = [];
  for (let k = -radius; k <= radius; k += 1) weights.push(Math.exp(-(k * k) / (2 * sigma * sigma)));
  return values.map((_, index) => {
    let sum = 0;
    let weightSum = 0;
    for (let k = -radius; k <= radius; k += 1) {
      const value = values[index + k];
      if (value === undefined) continue;
      const weight = weights[k + radius] ?? 0;
      sum += weight * value;
      weightSum += weight;
    }
    return weightSum > 0 ? sum / weightSum : 0;
  });
}

// The window of periods the dialog asks for.

const DEFAULT_COUNT: Record<HistoryPeriodType, number> = { day: 30, week: 12, month: 12 };
export const MIN_COUNT = 4;
export const MAX_COUNT = 60;
const ZOOM_STEP = 4;

export interface HistoryWindow {
  periodType: HistoryPeriodType;
  count: number;
  offset: number;
}

export const defaultWindow = (periodType: HistoryPeriodType = "day"): HistoryWindow => ({
  periodType,
  count: DEFAULT_COUNT[periodType],
  offset: 0,
});

/** Older shifts back by a whole window; newer forward, never past the current period. */
export function pageWindow(window: HistoryWindow, direction: "older" | "newer"): HistoryWindow {
  const offset =
    direction === "older"
      ? window.offset + window.count
      : Math.max(0, window.offset - window.count);
  return { ...window, offset };
}

/** Zooming out shows four periods more, zooming in four fewer, within 4..60. */
export function zoomWindow(window: HistoryWindow, direction: "out" | "in"): HistoryWindow {
  const count = window.count + (direction === "out" ? ZOOM_STEP : -ZOOM_STEP);
  return { ...window, count: Math.min(MAX_COUNT, Math.max(MIN_COUNT, count)) };
}
