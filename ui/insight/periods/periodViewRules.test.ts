import { afterAll, describe, expect, it } from "vitest";
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import type { Activity } from "../../core/records";
import { activity, area } from "../../testing/records";
import {
  allocation,
  distributionSubtitle,
  followsTodayAfter,
  freeTimeText,
  isCurrentPeriodPage,
  periodDateLabel,
  periodHoursText,
  pieSlices,
  scheduledCountText,
  stepPeriodPage,
  type PeriodPageKind,
} from "./periodViewRules";
import { formatGoal } from "../../core/locale/durations";

const zone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  process.env.TZ = zone;
});

function at(text: string): Date {
  const date = parseLocalDate(text);
  if (!date) throw new Error(`bad date ${text}`);
  return date;
}

const record = (id: number, goals: Partial<Activity>, extra: Partial<Activity> = {}) =>
  activity({ id, name: `A${String(id)}`, order: id, ...goals, ...extra });

const areas = [
  area({ id: 1, name: "Work", color: "#3b82f6" }),
  area({ id: 2, name: "Health", color: "#10b981" }),
  area({ id: 3, name: "Plain" }),
];

describe("the period pages' sizes", () => {
  it.each<[PeriodPageKind, string, string, string]>([
    ["daily", "2024-03-10", "How your day is allocated", "24h"],
    ["weekly", "2024-03-10", "How your week is allocated (168 hours)", "168h"],
    ["monthly", "2024-03-10", "How your month is allocated (31 days, 744 hours)", "744h"],
    ["monthly", "2024-02-10", "How your month is allocated (29 days, 696 hours)", "696h"],
    ["monthly", "2023-02-10", "How your month is allocated (28 days, 672 hours)", "672h"],
  ])("%s on %s: %s, %s", (kind, date, subtitle, hours) => {
    expect(distributionSubtitle(kind, at(date))).toBe(subtitle);
    expect(periodHoursText(kind, at(date))).toBe(hours);
  });
});

describe("the pie", () => {
  const day = at("2024-03-10");

  it("gives each goal above 0 a slice in the answer's order and the rest to Free Time", () => {
    const records = [
      record(1, { dailyGoalMinutes: 90 }, { assignments: [{ area_id: 2, percentage: 100 }] }),
      record(2, { dailyGoalMinutes: 0 }),
      record(3, { dailyGoalMinutes: null }),
      record(4, {}),
      record(
        5,
        { dailyGoalMinutes: 30 },
        {
          assignments: [
            { area_id: 1, percentage: 60 },
            { area_id: 2, percentage: 40 },
          ],
        },
      ),
      record(6, { dailyGoalMinutes: 60 }, { assignments: [{ area_id: 3, percentage: 100 }] }),
    ];
    expect(allocation(records, "daily", day)).toEqual({ scheduled: 180, free: 1260 });
    expect(pieSlices(records, "daily", day, areas)).toEqual([
      { key: "activity-1", name: "A1", minutes: 90, paint: { color: "#10b981", gradient: null } },
      {
        key: "activity-5",
        name: "A5",
        minutes: 30,
        paint: { color: "#3b82f6", gradient: ["#3b82f6", "#10b981"] },
      },
      { key: "activity-6", name: "A6", minutes: 60, paint: { color: "#3b82f6", gradient: null } },
      {
        key: "free",
        name: "Free Time",
        minutes: 1260,
        paint: { color: "#e5e7eb", gradient: null },
      },
    ]);
  });

  it.each([
    [1440, 0],
    [1500, -60],
  ])("draws no Free Time when the goals add up to %i minutes", (goal, free) => {
    const records = [record(1, { dailyGoalMinutes: goal })];
    expect(allocation(records, "daily", day).free).toBe(free);
    expect(pieSlices(records, "daily", day, areas).map((slice) => slice.name)).toEqual(["A1"]);
  });

  it("reads the goal of the page's own period", () => {
    const records = [record(1, { weeklyGoalMinutes: 600, dailyGoalMinutes: 60 })];
    expect(allocation(records, "weekly", day)).toEqual({ scheduled: 600, free: 9480 });
    expect(allocation(records, "monthly", day)).toEqual({ scheduled: 0, free: 44_640 });
  });

  it.each([
    [90, "1h 30m"],
    [0, "0m"],
    [null, "No goal"],
    [Number.NaN, "No goal"],
  ])("a goal of %s reads %s", (minutes, text) => {
    expect(formatGoal(minutes)).toBe(text);
  });

  it.each([
    [1260, "21h"],
    [0, "0m"],
    [-90, "−1h 30m"],
  ])("free time %i reads %s", (free, text) => {
    expect(freeTimeText(free)).toBe(text);
  });

  it("counts the records", () => {
    expect([1, 2].map(scheduledCountText)).toEqual([
      "1 activity scheduled",
      "2 activities scheduled",
    ]);
  });
});

describe("the period pages' bar", () => {
  // Sunday 5 January 2025.
  const now = new Date(2025, 0, 5, 10, 0);

  it("numbers Sunday weeks from the one holding 1 January, whatever the week start", () => {
    const monday = periodDateLabel("weekly", at("2025-01-05"), 1);
    expect(monday.first).toBe("Week 2");
    expect(monday.second).toMatch(/^Dec 30\D+Jan 5, 2025$/);
    const sunday = periodDateLabel("weekly", at("2025-01-05"), 0);
    expect(sunday.first).toBe("Week 2");
    expect(sunday.second).toMatch(/^Jan 5\D+11, 2025$/);
  });

  it("writes the day and the month", () => {
    expect(periodDateLabel("daily", at("2025-01-05"), 1)).toEqual({
      first: "Sunday",
      second: "January 5, 2025",
    });
    expect(periodDateLabel("monthly", at("2025-01-05"), 1)).toEqual({
      first: "January",
      second: "2025",
    });
  });

  it.each<[PeriodPageKind, string, number, boolean]>([
    ["daily", "2025-01-05", 1, true],
    ["daily", "2025-01-06", 1, false],
    ["weekly", "2024-12-30", 1, true],
    ["weekly", "2024-12-30", 0, false],
    ["weekly", "2025-01-11", 0, true],
    ["monthly", "2025-01-31", 1, true],
    ["monthly", "2024-12-31", 1, false],
  ])("%s on %s (week start %i) is the current period: %s", (kind, date, start, current) => {
    expect(isCurrentPeriodPage(kind, at(date), start, now)).toBe(current);
  });

  it.each<[PeriodPageKind, string, -1 | 1, string]>([
    ["daily", "2025-01-05", 1, "2025-01-06"],
    ["weekly", "2025-01-05", 1, "2025-01-12"],
    ["monthly", "2025-01-31", 1, "2025-02-28"],
    ["monthly", "2025-03-31", -1, "2025-02-28"],
  ])("%s from %s by %i lands on %s, also in the future", (kind, date, direction, landed) => {
    expect(toLocalDate(stepPeriodPage(kind, at(date), direction))).toBe(landed);
  });

  it.each([
    ["back", true, false],
    ["back", false, false],
    ["forward", true, true],
    ["forward", false, false],
    ["return", false, true],
  ] as const)(
    "after a move %s landing on today %s the day follows today: %s",
    (move, today, follows) => {
      expect(followsTodayAfter(move, today)).toBe(follows);
    },
  );
});
