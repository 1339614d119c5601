// What the period bar writes for each mode: the pill, the way back to the present, and the date.
import {
  formatDayRange,
  formatDayShortMonth,
  formatMonthYear,
  formatShortMonth,
  formatShortWeekday,
  formatYear,
} from "../locale/format";
import { periodEnd, periodStart } from "../locale/periods";

export type PeriodMode = "day" | "week" | "month" | "quarter" | "year" | "custom";

export const HISTORY_PERIOD_MODES: readonly PeriodMode[] = ["day", "week", "month", "year"];

export const MODE_LABELS: Record<PeriodMode, string> = {
  day: "Day",
  week: "Week",
  month: "Month",
  quarter: "Quarter",
  year: "Year",
  custom: "Custom",
};

/** The way back to the present period; custom periods have none. */
export const TODAY_LABELS: Record<PeriodMode, string | null> = {
  day: "Today",
  week: "This week",
  month: "This month",
  quarter: "This quarter",
  year: "This year",
  custom: null,
};

/** The date label in two parts: a bold lead (a weekday, a quarter) and the rest. */
export interface DateLabel {
  lead: string | null;
  rest: string;
}

/** The period of `mode` that holds `date`, as the bar writes it (custom: none). */
export function dateLabel(date: Date, mode: PeriodMode, weekStartDay: number): DateLabel | null {
  switch (mode) {
    case "day":
      return {
        lead: formatShortWeekday(date),
        rest: `${formatDayShortMonth(date)}, ${formatYear(date)}`,
      };
    case "week": {
      const first = periodStart(date, "week", weekStartDay);
      const last = periodEnd(date, "week", weekStartDay);
      const range = formatDayRange(first, last);
      const year = formatYear(last);
      // Across a new year the locale's range already names both years.
      return { lead: null, rest: range.includes(year) ? range : `${range}, ${year}` };
    }
    case "month":
      return { lead: null, rest: formatMonthYear(date) };
    case "quarter": {
      const first = periodStart(date, "quarter", weekStartDay);
      const last = periodEnd(date, "quarter", weekStartDay);
      return {
        lead: `Q${String(Math.floor(first.getMonth() / 3) + 1)}`,
        rest: `${formatShortMonth(first)} – ${formatShortMonth(last)}, ${formatYear(last)}`,
      };
    }
    case "year":
      return { lead: null, rest: formatYear(date) };
    case "custom":
      return null;
  }
}
