import type { GoalSchedule } from "../../core/records";

/** A goal's per-day targets: a day key to minutes. A key that is present marks a chosen day. */
export type Schedule = Record<string, number>;

/** The most minutes a day can hold. */
export const DAY_LIMIT_MINUTES = 1440;

export const WEEK_DAYS = [
  "monday",
  "tuesday",
  "wednesday",
  "thursday",
  "friday",
  "saturday",
  "sunday",
] as const;

/** The dates a monthly goal can choose: "1" to "31", then "last" (the month's last day). */
export const MONTH_DATES = [
  ...Array.from({ length: 31 }, (_, index) => String(index + 1)),
  "last",
] as const;

function scheduleOfType(
  custom: GoalSchedule | null | undefined,
  type: GoalSchedule["type"],
): Schedule | null {
  if (custom?.type !== type) return null;
  const { schedule } = custom;
  return typeof schedule === "object" && !Array.isArray(schedule) ? schedule : null;
}

/** The schedule when it is a weekly one, else null. */
export function weeklySchedule(custom: GoalSchedule | null | undefined): Schedule | null {
  return scheduleOfType(custom, "weekly");
}

/** The schedule when it is a monthly one, else null. */
export function monthlySchedule(custom: GoalSchedule | null | undefined): Schedule | null {
  return scheduleOfType(custom, "monthly");
}

/** All the schedule's minutes together. */
export function scheduleSum(schedule: Schedule | null | undefined): number {
  return Object.values(schedule ?? {}).reduce((sum, minutes) => sum + minutes, 0);
}

const dateRank = (date: string) => (date === "last" ? 32 : Number(date));

/** A monthly schedule's chosen dates: the numbers ascending, "last" after them. */
export function chosenDates(schedule: Schedule): string[] {
  return Object.keys(schedule).sort((a, b) => dateRank(a) - dateRank(b));
}

/** Keeps the keys in the calendar's order, so that summaries read Monday before Friday. */
function inOrder(schedule: Schedule, order: readonly string[]): Schedule {
  const sorted: Schedule = {};
  for (const key of order) {
    const minutes = schedule[key];
    if (minutes !== undefined) sorted[key] = minutes;
  }
  return sorted;
}

/**
 * Chooses a day (with 0 minutes) or lets it go again. `order` is `WEEK_DAYS` or `MONTH_DATES`.
 */
export function toggleDay(schedule: Schedule, day: string, order: readonly string[]): Schedule {
  if (day in schedule) {
    const rest = { ...schedule };
    // The key is the user's choice from a fixed list, not outside input.
    // eslint-disable-next-line @typescript-eslint/no-dynamic-delete
    delete rest[day];
    return rest;
  }
  return inOrder({ ...schedule, [day]: 0 }, order);
}

/** Minutes kept within one day. */
export function clampDay(minutes: number): number {
  return Math.min(DAY_LIMIT_MINUTES, Math.max(0, Math.round(minutes)));
}

/** A chosen day's new minutes, kept within one day. */
export function setDayMinutes(schedule: Schedule, day: string, minutes: number): Schedule {
  return { ...schedule, [day]: clampDay(minutes) };
}

/** "Monday" for "monday". */
export function weekDayName(day: string): string {
  return day.charAt(0).toUpperCase() + day.slice(1);
}

/** "Day 15" for "15", "Last" for "last". */
export function dateLabel(date: string): string {
  return date === "last" ? "Last" : `Day ${date}`;
}
