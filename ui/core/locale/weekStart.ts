import { userLanguageIfKnown } from "./language";

// Week start as 0 = Sunday ... 6 = Saturday. Locales report 1 = Monday ... 7 = Sunday.

interface WeekInfo {
  firstDay?: number;
}

interface LocaleWithWeekInfo {
  getWeekInfo?: () => WeekInfo;
  weekInfo?: WeekInfo;
}

function firstDayOf(localeName: string): number | undefined {
  try {
    // Engines offer the week either as a method (newer) or as a getter (older).
    const locale = new Intl.Locale(localeName) as unknown as LocaleWithWeekInfo;
    const info = typeof locale.getWeekInfo === "function" ? locale.getWeekInfo() : locale.weekInfo;
    return info?.firstDay;
  } catch {
    return undefined;
  }
}

// A language the platform refuses tells nothing about the week: Monday, not the fallback's.
export function weekStartDay(localeName: string | undefined = userLanguageIfKnown()): number {
  if (!localeName) return 1;
  const firstDay = firstDayOf(localeName);
  if (firstDay === undefined || !Number.isInteger(firstDay)) return 1;
  return firstDay % 7;
}
