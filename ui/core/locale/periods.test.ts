import { afterAll, describe, expect, it } from "vitest";
import { parseLocalDate, toLocalDate } from "./localDate";
import {
  daysInMonth,
  daysUpToToday,
  mondayRuns,
  periodContainsToday,
  periodDays,
  periodEnd,
  periodLengthMinutes,
  periodStart,
  shiftPeriod,
  sundayWeekNumber,
  yearMonths,
  yearWeekStarts,
  type PeriodKind,
} from "./periods";

/** Local midnight of "yyyy-MM-dd", or a local time "yyyy-MM-dd HH:mm". */
function at(text: string): Date {
  const [day = "", time = "00:00"] = text.split(" ");
  const date = parseLocalDate(day);
  if (!date) throw new Error(`bad date ${text}`);
  const [hours = 0, minutes = 0] = time.split(":").map(Number);
  date.setHours(hours, minutes);
  return date;
}

const days = (list: Date[]) => list.map(toLocalDate);

// A zone with summer time, so that day steps and day lists are checked across its changes.
// Set before the tables below build their dates.
const zone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  process.env.TZ = zone;
});

describe("period bounds", () => {
  it.each<[string, PeriodKind, number, string, string]>([
    ["2024-03-06", "day", 1, "2024-03-06", "2024-03-06"],
    ["2024-03-06", "week", 0, "2024-03-03", "2024-03-09"],
    ["2024-03-06", "week", 1, "2024-03-04", "2024-03-10"],
    ["2024-03-06", "week", 6, "2024-03-02", "2024-03-08"],
    ["2024-03-04", "week", 1, "2024-03-04", "2024-03-10"],
    ["2024-02-10", "month", 1, "2024-02-01", "2024-02-29"],
    ["2024-05-15", "quarter", 1, "2024-04-01", "2024-06-30"],
    ["2024-12-31", "year", 1, "2024-01-01", "2024-12-31"],
  ])("%s in a %s with week start %i runs %s to %s", (date, kind, weekStart, first, last) => {
    const start = periodStart(at(date), kind, weekStart);
    const end = periodEnd(at(date), kind, weekStart);
    expect(start).toEqual(at(first));
    expect(toLocalDate(end)).toBe(last);
    expect(end.getTime() - at(last).getTime()).toBe(24 * 3_600_000 - 1);
    expect(days(periodDays(at(date), kind, weekStart)).at(-1)).toBe(last);
  });

  it("lists the days of a week that changes to summer time, each at local midnight", () => {
    const week = periodDays(at("2024-03-27"), "week", 1);
    expect(days(week)).toEqual([
      "2024-03-25",
      "2024-03-26",
      "2024-03-27",
      "2024-03-28",
      "2024-03-29",
      "2024-03-30",
      "2024-03-31",
    ]);
    expect(week.every((day) => day.getHours() === 0)).toBe(true);
  });
});

describe("stepping", () => {
  it.each<[string, PeriodKind, number, string]>([
    ["2024-03-30 12:00", "day", 1, "2024-03-31 12:00"],
    ["2024-03-06", "week", -1, "2024-02-28"],
    ["2024-01-31", "month", 1, "2024-02-29"],
    ["2023-01-31", "month", 1, "2023-02-28"],
    ["2024-03-31", "month", -1, "2024-02-29"],
    ["2024-11-30", "quarter", 1, "2025-02-28"],
    ["2024-05-15", "quarter", -1, "2024-02-15"],
    ["2024-02-29", "year", 1, "2025-02-28"],
  ])("%s moved by %s × %i is %s", (date, kind, steps, moved) => {
    expect(shiftPeriod(at(date), kind, steps)).toEqual(at(moved));
  });
});

describe("the current period", () => {
  const now = at("2024-03-10 09:30"); // a Sunday

  it.each<[string, PeriodKind, number, boolean]>([
    ["2024-03-10", "day", 1, true],
    ["2024-03-09", "day", 1, false],
    ["2024-03-04", "week", 1, true],
    ["2024-03-04", "week", 0, false],
    ["2024-03-11", "week", 0, true],
    ["2024-03-31", "month", 1, true],
    ["2024-02-29", "month", 1, false],
    ["2024-01-01", "quarter", 1, true],
    ["2023-03-10", "year", 1, false],
  ])("%s in a %s with week start %i holds today: %s", (date, kind, weekStart, current) => {
    expect(periodContainsToday(at(date), kind, weekStart, now)).toBe(current);
  });

  it("keeps only the days that have begun", () => {
    expect(days(daysUpToToday(periodDays(at("2024-03-12"), "week", 6), now))).toEqual([
      "2024-03-09",
      "2024-03-10",
    ]);
  });
});

describe("month lengths", () => {
  it.each([
    ["2024-02-29", 29],
    ["2024-02-28", 29],
    ["2023-02-28", 28],
    ["2024-04-30", 30],
    ["2024-01-30", 31],
  ])("%s: %i days in its month", (date, count) => {
    expect(daysInMonth(at(date))).toBe(count);
  });
});

describe("the period pages' week number", () => {
  it.each([
    ["2025-01-05", 2],
    ["2025-01-04", 1],
    ["2025-01-01", 1],
    ["2024-12-31", 1],
    ["2024-03-10", 11],
  ])("%s is in week %i", (date, week) => {
    expect(sundayWeekNumber(at(date))).toBe(week);
  });
});

describe("the history's month and year lists", () => {
  it("cuts a month into runs that begin on Mondays", () => {
    const runs = mondayRuns(at("2024-03-15")).map((run) => [
      toLocalDate(run.start),
      toLocalDate(run.end),
    ]);
    expect(runs).toEqual([
      ["2024-03-01", "2024-03-03"],
      ["2024-03-04", "2024-03-10"],
      ["2024-03-11", "2024-03-17"],
      ["2024-03-18", "2024-03-24"],
      ["2024-03-25", "2024-03-31"],
    ]);
  });

  it("lists the months of this year up to now, of a past year all twelve", () => {
    const now = at("2024-03-10");
    expect(days(yearMonths(at("2024-07-01"), now))).toEqual([
      "2024-01-01",
      "2024-02-01",
      "2024-03-01",
    ]);
    expect(yearMonths(at("2023-07-01"), now)).toHaveLength(12);
  });

  it("lists week starts from the week of 1 January, none after today", () => {
    const now = at("2024-01-20");
    expect(days(yearWeekStarts(at("2024-06-01"), 1, now))).toEqual([
      "2024-01-01",
      "2024-01-08",
      "2024-01-15",
    ]);
    expect(days(yearWeekStarts(at("2024-06-01"), 0, now))).toEqual([
      "2023-12-31",
      "2024-01-07",
      "2024-01-14",
    ]);
    const past = days(yearWeekStarts(at("2023-06-01"), 1, now));
    expect([past[0], past.at(-1), past.length]).toEqual(["2022-12-26", "2023-12-25", 53]);
  });
});

describe("a reported period's length", () => {
  const now = at("2024-03-10 09:30");

  it.each([
    ["a finished week", 10_080, { start: "2024-02-26", end: "2024-03-03" }],
    ["a finished day", 1_440, { start: "2024-03-09", end: "2024-03-09" }],
    ["today", 570, { start: "2024-03-10", end: "2024-03-10" }],
    ["the running week", 6 * 1_440 + 570, { start: "2024-03-04", end: "2024-03-10" }],
    ["the running month", 9 * 1_440 + 570, { start: "2024-03-01", end: "2024-03-31" }],
    ["a period that starts later", 0, { start: "2024-03-11", end: "2024-03-17" }],
    ["no period", 0, null],
  ])("%s lasts %i minutes", (_, minutes, period) => {
    expect(periodLengthMinutes(period, now)).toBe(minutes);
  });
});

describe("local dates", () => {
  it.each([
    ["2024-02-29", "2024-02-29"],
    ["2023-02-29", null],
    ["2024-13-01", null],
    ["2024-3-05", null],
    ["", null],
    [null, null],
  ])("%s reads as %s", (text, date) => {
    const parsed = parseLocalDate(text);
    expect(parsed && toLocalDate(parsed)).toBe(date);
  });
});
