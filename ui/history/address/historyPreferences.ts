// The history's stored choices: its mode and how each period mode groups its rows. A value that
// is missing, unknown or unreadable falls back to the default.
import { parseMode, type HistoryMode } from "./historyAddress";

const VIEW_MODE_KEY = "history-view-mode";

export type WeeklyGrouping = "none" | "day" | "week";
export type MonthlyGrouping = "none" | "day" | "week" | "month";
export type YearlyGrouping = "week" | "month" | "year";

export interface GroupingPreference<T extends string> {
  key: string;
  values: readonly T[];
  fallback: T;
}

export const WEEKLY_GROUPING: GroupingPreference<WeeklyGrouping> = {
  key: "weekly-group-mode",
  values: ["none", "day", "week"],
  fallback: "none",
};

export const MONTHLY_GROUPING: GroupingPreference<MonthlyGrouping> = {
  key: "monthly-group-mode",
  values: ["none", "day", "week", "month"],
  fallback: "none",
};

export const YEARLY_GROUPING: GroupingPreference<YearlyGrouping> = {
  key: "yearly-group-mode",
  values: ["week", "month", "year"],
  fallback: "month",
};

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Storage refused (full, or switched off): the choice lasts until the page closes.
  }
}

export function readViewMode(): HistoryMode | null {
  return parseMode(read(VIEW_MODE_KEY));
}

export function writeViewMode(mode: HistoryMode): void {
  write(VIEW_MODE_KEY, mode);
}

export function readGrouping<T extends string>(preference: GroupingPreference<T>): T {
  const stored = read(preference.key);
  return preference.values.find((value) => value === stored) ?? preference.fallback;
}

export function writeGrouping<T extends string>(preference: GroupingPreference<T>, value: T): void {
  write(preference.key, value);
}
