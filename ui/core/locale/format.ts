// Dates and times in the computer's language, through the platform's locale-aware formatting.

import { userLanguage } from "./language";

type Options = Intl.DateTimeFormatOptions;

const formatters = new Map<string, Intl.DateTimeFormat>();

/** Formatters are costly to build and screens format often: one per language and style. */
function formatter(options: Options): Intl.DateTimeFormat {
  const locale = userLanguage();
  const key = `${locale}|${JSON.stringify(options)}`;
  let found = formatters.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(locale, options);
    formatters.set(key, found);
  }
  return found;
}

const styled =
  (options: Options) =>
  (date: Date | number): string =>
    formatter(options).format(date);

export const formatTime = styled({ hour: "numeric", minute: "2-digit" });
export const formatTimeWithSeconds = styled({
  hour: "numeric",
  minute: "2-digit",
  second: "2-digit",
});
export const formatLongDate = styled({ year: "numeric", month: "long", day: "numeric" });
export const formatWeekday = styled({ weekday: "long" });
export const formatShortWeekday = styled({ weekday: "short" });
export const formatMonthYear = styled({ year: "numeric", month: "long" });
export const formatMonth = styled({ month: "long" });
export const formatShortMonth = styled({ month: "short" });
export const formatDayShortMonth = styled({ month: "short", day: "numeric" });
export const formatWeekdayDayMonth = styled({ weekday: "short", month: "short", day: "numeric" });
export const formatWeekdayDay = styled({ weekday: "short", day: "numeric" });
export const formatYear = styled({ year: "numeric" });
export const formatShortDate = styled({ year: "numeric", month: "short", day: "numeric" });

/** "Mar 4 – 10" as the locale writes a range; two joined dates where ranges are not offered. */
export function formatDayRange(start: Date | number, end: Date | number): string {
  const range = formatter({ month: "short", day: "numeric" });
  if (typeof range.formatRange === "function") return range.formatRange(start, end);
  return `${formatDayShortMonth(start)} – ${formatDayShortMonth(end)}`;
}
