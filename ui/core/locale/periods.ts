// Calendar periods in local time: days, weeks by the user's week start (0 = Sunday ...
// 6 = Saturday), calendar months, quarters and years.
import {
  addDays,
  addMonths,
  addQuarters,
  addWeeks,
  addYears,
  differenceInCalendarDays,
  eachDayOfInterval,
  eachMonthOfInterval,
  eachWeekOfInterval,
  endOfDay,
  endOfMonth,
  endOfQuarter,
  endOfWeek,
  endOfYear,
  getDaysInMonth,
  getWeek,
  isAfter,
  startOfDay,
  startOfMonth,
  startOfQuarter,
  startOfWeek,
  startOfYear,
  type Day,
} from "date-fns";
import type { LocalDate } from "../records";
import { parseLocalDate } from "./localDate";

export type PeriodKind = "day" | "week" | "month" | "quarter" | "year";

const MINUTES_PER_DAY = 1440;

function weekOptions(weekStartDay: number): { weekStartsOn: Day } {
  return { weekStartsOn: (((weekStartDay % 7) + 7) % 7) as Day };
}

/** The first instant (local midnight) of the period that holds `date`. */
export function periodStart(date: Date, kind: PeriodKind, weekStartDay: number): Date {
  switch (kind) {
    case "day":
      return startOfDay(date);
    case "week":
      return startOfWeek(date, weekOptions(weekStartDay));
    case "month":
      return startOfMonth(date);
    case "quarter":
      return startOfQuarter(date);
    case "year":
      return startOfYear(date);
  }
}

/** The last millisecond (23:59:59.999 local) of the period that holds `date`. */
export function periodEnd(date: Date, kind: PeriodKind, weekStartDay: number): Date {
  switch (kind) {
    case "day":
      return endOfDay(date);
    case "week":
      return endOfWeek(date, weekOptions(weekStartDay));
    case "month":
      return endOfMonth(date);
    case "quarter":
      return endOfQuarter(date);
    case "year":
      return endOfYear(date);
  }
}

/**
 * Moves `date` by whole periods. A month, quarter or year step that lands past the end of a
 * shorter month stops on its last day (31 January + 1 month = 29 February in a leap year).
 */
export function shiftPeriod(date: Date, kind: PeriodKind, steps: number): Date {
  switch (kind) {
    case "day":
      return addDays(date, steps);
    case "week":
      return addWeeks(date, steps);
    case "month":
      return addMonths(date, steps);
    case "quarter":
      return addQuarters(date, steps);
    case "year":
      return addYears(date, steps);
  }
}

/** Whether two dates fall in the same period (for weeks: the same week start). */
export function isSamePeriod(a: Date, b: Date, kind: PeriodKind, weekStartDay: number): boolean {
  return (
    periodStart(a, kind, weekStartDay).getTime() === periodStart(b, kind, weekStartDay).getTime()
  );
}

/** Whether the period that holds `date` is the current one: it disables "next" and "today". */
export function periodContainsToday(
  date: Date,
  kind: PeriodKind,
  weekStartDay: number,
  now: Date = new Date(),
): boolean {
  return isSamePeriod(date, now, kind, weekStartDay);
}

/** Every day of the period that holds `date`, each at local midnight. */
export function periodDays(date: Date, kind: PeriodKind, weekStartDay: number): Date[] {
  return eachDayOfInterval({
    start: periodStart(date, kind, weekStartDay),
    end: periodEnd(date, kind, weekStartDay),
  });
}

/** The days that have begun by `now`: later days are never requested. */
export function daysUpToToday(days: Date[], now: Date = new Date()): Date[] {
  const today = startOfDay(now);
  return days.filter((day) => !isAfter(startOfDay(day), today));
}

export function daysInMonth(date: Date): number {
  return getDaysInMonth(date);
}

/**
 * The page's week number: weeks begin on Sunday and week 1 holds 1 January, whatever the user's
 * week start (5 January 2025 is in week 2).
 */
export function sundayWeekNumber(date: Date): number {
  return getWeek(date, { weekStartsOn: 0, firstWeekContainsDate: 1 });
}

export interface DayRun {
  start: Date;
  end: Date;
}

/**
 * The days of the month that holds `date`, cut into runs that begin on every Monday (the first
 * begins on the 1st), whatever the user's week start.
 */
export function mondayRuns(date: Date): DayRun[] {
  const runs: DayRun[] = [];
  for (const day of periodDays(date, "month", 1)) {
    const last = runs.at(-1);
    if (!last || day.getDay() === 1) runs.push({ start: day, end: day });
    else last.end = day;
  }
  return runs;
}

/** The first days of the year's months: all twelve, or up to the current month this year. */
export function yearMonths(date: Date, now: Date = new Date()): Date[] {
  const end = date.getFullYear() === now.getFullYear() ? now : endOfYear(date);
  return eachMonthOfInterval({ start: startOfYear(date), end });
}

/**
 * The starts of the year's weeks, from the week that holds 1 January (it may begin in the year
 * before) to the week that holds today (this year) or 31 December, none after today.
 */
export function yearWeekStarts(date: Date, weekStartDay: number, now: Date = new Date()): Date[] {
  const last = date.getFullYear() === now.getFullYear() ? now : endOfYear(date);
  const starts = eachWeekOfInterval(
    { start: startOfYear(date), end: last },
    weekOptions(weekStartDay),
  );
  return daysUpToToday(starts, now);
}

/**
 * The length of a reported period in minutes (statistics' "of" figure). A period that ends
 * today or later counts from its first midnight to now; a finished one counts whole days.
 */
export function periodLengthMinutes(
  period: { start: LocalDate; end: LocalDate } | null | undefined,
  now: Date = new Date(),
): number {
  const start = parseLocalDate(period?.start);
  const end = parseLocalDate(period?.end);
  if (!start || !end) return 0;
  if (!isAfter(startOfDay(now), end)) {
    return Math.max(0, Math.floor((now.getTime() - start.getTime()) / 60_000));
  }
  return MINUTES_PER_DAY * (differenceInCalendarDays(end, start) + 1);
}
