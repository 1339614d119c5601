// The daily, weekly and monthly views: one design over three periods. What differs between
// them, and the arithmetic of their pie and their period bar.
import {
  daysInMonth,
  periodContainsToday,
  periodEnd,
  periodStart,
  shiftPeriod,
  sundayWeekNumber,
} from "../../core/locale/periods";
import {
  formatDayRange,
  formatDayShortMonth,
  formatLongDate,
  formatMonth,
  formatWeekday,
  formatYear,
} from "../../core/locale/format";
import { formatGoal } from "../../core/locale/durations";
import type { Activity, Area } from "../../core/records";
import { areaPaint, type Paint } from "../paint";

export type PeriodPageKind = "daily" | "weekly" | "monthly";

type GoalField = "dailyGoalMinutes" | "weeklyGoalMinutes" | "monthlyGoalMinutes";

export interface PeriodPageText {
  title: string;
  description: string;
  returnLabel: string;
  distributionTitle: string;
  emptyText: string;
  totalLabel: string;
  /** What previous and next move by, for their accessible names. */
  unit: "day" | "week" | "month";
}

export const PERIOD_PAGES: Record<PeriodPageKind, PeriodPageText & { goalField: GoalField }> = {
  daily: {
    title: "Daily View",
    description: "Track your daily progress and time allocation",
    returnLabel: "Today",
    distributionTitle: "24-Hour Distribution",
    emptyText: "No activities scheduled for this day",
    totalLabel: "Total Day",
    unit: "day",
    goalField: "dailyGoalMinutes",
  },
  weekly: {
    title: "Weekly View",
    description: "Analyze your weekly time allocation and trends",
    returnLabel: "This Week",
    distributionTitle: "Weekly Distribution",
    emptyText: "No activities scheduled for this week",
    totalLabel: "Total Week",
    unit: "week",
    goalField: "weeklyGoalMinutes",
  },
  monthly: {
    title: "Monthly View",
    description: "Review your monthly time allocation and progress",
    returnLabel: "This Month",
    distributionTitle: "Monthly Distribution",
    emptyText: "No activities scheduled for this month",
    totalLabel: "Total Month",
    unit: "month",
    goalField: "monthlyGoalMinutes",
  },
};

const KIND = { daily: "day", weekly: "week", monthly: "month" } as const;

/** The period's length in minutes: a day, a week, or the days of the month. */
function periodPageMinutes(kind: PeriodPageKind, date: Date): number {
  if (kind === "daily") return 1440;
  if (kind === "weekly") return 10_080;
  return daysInMonth(date) * 1440;
}

/** The subtitle under the distribution's title. */
export function distributionSubtitle(kind: PeriodPageKind, date: Date): string {
  if (kind === "daily") return "How your day is allocated";
  if (kind === "weekly") return "How your week is allocated (168 hours)";
  const days = daysInMonth(date);
  return `How your month is allocated (${String(days)} days, ${String(days * 24)} hours)`;
}

/** The total row's figure: "24h", "168h", "744h". */
export function periodHoursText(kind: PeriodPageKind, date: Date): string {
  return `${String(periodPageMinutes(kind, date) / 60)}h`;
}

/** A record's goal for the page's period; null when it has none (or no number). */
export function goalOf(activity: Activity, kind: PeriodPageKind): number | null {
  const value = activity[PERIOD_PAGES[kind].goalField];
  return typeof value === "number" && !Number.isNaN(value) ? value : null;
}

export interface Allocation {
  scheduled: number;
  free: number;
}

/** Scheduled = the sum of the goals (missing counts 0); free = the period's rest. */
export function allocation(
  activities: readonly Activity[],
  kind: PeriodPageKind,
  date: Date,
): Allocation {
  const scheduled = activities.reduce((sum, activity) => sum + (goalOf(activity, kind) ?? 0), 0);
  return { scheduled, free: periodPageMinutes(kind, date) - scheduled };
}

/** Free time in goal form; over-planned periods read with a minus sign ("−1h 30m"). */
export function freeTimeText(free: number): string {
  return free < 0 ? `−${formatGoal(-free)}` : formatGoal(free);
}

/** "1 activity scheduled", "3 activities scheduled". */
export function scheduledCountText(count: number): string {
  return `${String(count)} ${count === 1 ? "activity" : "activities"} scheduled`;
}

/**
 * Whether the shown period is the current one (same day, same week start, same month): the
 * return button is off then. Moving on past it is allowed on these pages.
 */
export function isCurrentPeriodPage(
  kind: PeriodPageKind,
  date: Date,
  weekStartDay: number,
  now: Date = new Date(),
): boolean {
  return periodContainsToday(date, KIND[kind], weekStartDay, now);
}

/** One period back or on; there is no limit in either direction. */
export function stepPeriodPage(kind: PeriodPageKind, date: Date, direction: -1 | 1): Date {
  return shiftPeriod(date, KIND[kind], direction);
}

/**
 * Whether the daily page keeps following today after a move: back never, forward only when it
 * lands on today; the return button always.
 */
export function followsTodayAfter(move: "back" | "forward" | "return", landedOnToday: boolean) {
  if (move === "return") return true;
  return move === "forward" && landedOnToday;
}

export interface DateLabel {
  first: string;
  second: string;
}

/**
 * The two lines of the date label. The week's number counts Sunday weeks from the one holding
 * 1 January whatever the user's week start, so it can disagree with the range below it.
 */
export function periodDateLabel(kind: PeriodPageKind, date: Date, weekStartDay: number): DateLabel {
  if (kind === "daily") return { first: formatWeekday(date), second: formatLongDate(date) };
  if (kind === "monthly") return { first: formatMonth(date), second: formatYear(date) };
  const start = periodStart(date, "week", weekStartDay);
  const end = periodEnd(date, "week", weekStartDay);
  // The locale's range adds both years to a week across New Year; the year follows once instead.
  const range =
    start.getFullYear() === end.getFullYear()
      ? formatDayRange(start, end)
      : `${formatDayShortMonth(start)} – ${formatDayShortMonth(end)}`;
  return {
    first: `Week ${String(sundayWeekNumber(date))}`,
    second: `${range}, ${formatYear(end)}`,
  };
}

const FREE_TIME_COLOR = "#e5e7eb";

export interface PieSlice {
  key: string;
  name: string;
  minutes: number;
  paint: Paint;
}

/**
 * One slice per record with a goal above 0, in the answer's order, coloured by its areas; then
 * "Free Time" in light grey when some of the period is left.
 */
export function pieSlices(
  activities: readonly Activity[],
  kind: PeriodPageKind,
  date: Date,
  areas: readonly Area[],
): PieSlice[] {
  const slices: PieSlice[] = [];
  for (const activity of activities) {
    const goal = goalOf(activity, kind);
    if (goal === null || !(goal > 0)) continue;
    slices.push({
      key: `activity-${String(activity.id)}`,
      name: activity.name,
      minutes: goal,
      paint: areaPaint(activity.assignments, areas),
    });
  }
  const { free } = allocation(activities, kind, date);
  if (free > 0) {
    slices.push({
      key: "free",
      name: "Free Time",
      minutes: free,
      paint: { color: FREE_TIME_COLOR, gradient: null },
    });
  }
  return slices;
}
