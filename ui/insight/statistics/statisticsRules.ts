// The statistics screen's period rules: which period the bar shows, where it may move, how long
// a reported period lasts so far and what share of it was tracked.
import { periodContainsToday, shiftPeriod, type PeriodKind } from "../../core/locale/periods";

export type StatisticsMode = PeriodKind | "custom";

export const STATISTICS_MODES: readonly StatisticsMode[] = [
  "day",
  "week",
  "month",
  "quarter",
  "year",
  "custom",
];

/**
 * Whether the bar shows the current period: then "next" and the jump to today are off, so the
 * screen never pages into the future. Never true for a custom range.
 */
export function isCurrentStatisticsPeriod(
  mode: StatisticsMode,
  anchor: Date,
  weekStartDay: number,
  now: Date = new Date(),
): boolean {
  if (mode === "custom") return false;
  return periodContainsToday(anchor, mode, weekStartDay, now);
}

/** The anchor one period back (-1) or on (+1); a custom range does not step. */
export function stepStatisticsAnchor(anchor: Date, mode: StatisticsMode, direction: -1 | 1): Date {
  if (mode === "custom") return anchor;
  return shiftPeriod(anchor, mode, direction);
}

/** Tracked share of the period so far, with one decimal; "0" for a period of no length. */
export function trackedShare(totalMinutes: number, periodMinutes: number): string {
  if (!(periodMinutes > 0)) return "0";
  return ((totalMinutes / periodMinutes) * 100).toFixed(1);
}

/** A row's percentage as the lists write it: one decimal. */
export function percentText(percentage: number): string {
  return (Number.isFinite(percentage) ? percentage : 0).toFixed(1);
}

/** How far a row's bar fills: its percentage, within 0..100. */
export function barFill(percentage: number): number {
  if (!Number.isFinite(percentage)) return 0;
  return Math.min(Math.max(percentage, 0), 100);
}

/** The list's subtitle: "1 item", "5 items". */
export function itemCount(count: number): string {
  return `${String(count)} ${count === 1 ? "item" : "items"}`;
}
