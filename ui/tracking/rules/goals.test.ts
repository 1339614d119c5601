import { describe, expect, it } from "vitest";
import { formatTarget } from "../../core/locale/durations";
import { periodDays } from "../../core/locale/periods";
import type { ActivityGoal } from "../../core/records";
import { goalProgress, goalTargetForDay, periodGoal } from "./goals";

const day = (text: string) => new Date(`${text}T12:00:00`);

const goal = (fields: Partial<ActivityGoal>): ActivityGoal => ({
  goalType: "minimum",
  periodType: "daily",
  targetMinutes: 60,
  customSchedule: null,
  ...fields,
});

const weekly = goal({
  periodType: "weekly",
  customSchedule: { type: "weekly", schedule: { monday: 45, wednesday: 0, saturday: 90 } },
});

const monthly = (schedule: Record<string, number>) =>
  goal({ periodType: "monthly", customSchedule: { type: "monthly", schedule } });

describe("goalTargetForDay", () => {
  // 2024-03-04 is a Monday, 2024-03-09 a Saturday.
  it.each([
    ["no goal", null, "2024-03-04", null],
    ["daily", goal({}), "2024-03-09", 60],
    ["workday on Monday", goal({ periodType: "workday" }), "2024-03-04", 60],
    ["workday on Saturday", goal({ periodType: "workday" }), "2024-03-09", null],
    ["weekend on Sunday", goal({ periodType: "weekend" }), "2024-03-10", 60],
    ["weekend on Friday", goal({ periodType: "weekend" }), "2024-03-08", null],
    ["weekly, a scheduled day", weekly, "2024-03-04", 45],
    ["weekly, a day set to 0", weekly, "2024-03-06", 0],
    ["weekly, a day not in the schedule", weekly, "2024-03-05", 0],
    ["weekly without a weekly schedule", goal({ periodType: "weekly" }), "2024-03-04", null],
    ["monthly, its own day", monthly({ "5": 30 }), "2024-03-05", 30],
    ["monthly, another day", monthly({ "5": 30 }), "2024-03-06", 0],
    ["monthly, only the 31st, on 30 April", monthly({ "31": 25 }), "2024-04-30", 25],
    ["monthly, only the 31st, on 28 February", monthly({ "31": 25 }), "2023-02-28", 25],
    [
      "monthly, only the 31st, on 28 February of a leap year",
      monthly({ "31": 25 }),
      "2024-02-28",
      0,
    ],
    ["monthly, 'last' on the last day", monthly({ last: 40, "31": 25 }), "2024-04-30", 40],
    [
      "monthly, the 30th and the 31st on 29 February",
      monthly({ "30": 10, "31": 25 }),
      "2024-02-29",
      10,
    ],
    ["monthly, 'last' is not another day", monthly({ last: 40 }), "2024-04-29", 0],
    ["monthly without a monthly schedule", monthly({}), "2024-04-30", 0],
    [
      "monthly with a weekly schedule",
      goal({ periodType: "monthly", customSchedule: weekly.customSchedule ?? null }),
      "2024-04-30",
      null,
    ],
    [
      "an unknown period",
      goal({ periodType: "yearly" as ActivityGoal["periodType"] }),
      "2024-03-04",
      null,
    ],
  ])("%s", (_, given, date, target) => {
    expect(goalTargetForDay(given, day(date))).toBe(target);
  });
});

describe("goalProgress", () => {
  it.each([
    ["no target", 30, null, "minimum", { fill: 0, progress: 0, status: "success", applies: false }],
    ["minimum at 69 %", 69, 100, "minimum", { fill: 69, status: "danger" }],
    ["minimum at 70 %", 70, 100, "minimum", { fill: 70, status: "warning" }],
    ["minimum at 100 %", 100, 100, "minimum", { fill: 100, status: "success" }],
    [
      "minimum past the target",
      150,
      100,
      "minimum",
      { fill: 100, progress: 150, status: "success" },
    ],
    ["exact at 90 %", 90, 100, "exact", { status: "success" }],
    ["exact at 111 %", 111, 100, "exact", { fill: 100, status: "warning" }],
    ["exact at 130 %", 130, 100, "exact", { status: "warning" }],
    ["exact at 131 %", 131, 100, "exact", { status: "danger" }],
    ["exact at 69 %", 69, 100, "exact", { status: "danger" }],
    ["maximum at exactly 100 %", 60, 60, "maximum", { fill: 100, status: "success" }],
    ["maximum just over", 61, 60, "maximum", { fill: 100, status: "danger" }],
    [
      "target 0, nothing tracked",
      0,
      0,
      "maximum",
      { fill: 0, progress: 0, status: "success", applies: true },
    ],
    [
      "target 0 with time, minimum",
      5,
      0,
      "minimum",
      { fill: 100, progress: 100, status: "success" },
    ],
    ["target 0 with time, maximum", 5, 0, "maximum", { fill: 100, status: "danger" }],
    ["target 0 with time, exact", 5, 0, "exact", { status: "danger" }],
    [
      "an unknown type",
      30,
      60,
      "often",
      { fill: 0, progress: 0, status: "success", applies: false },
    ],
  ] as const)("%s", (_, tracked, target, type, expected) => {
    expect(goalProgress(tracked, target, type)).toMatchObject({ applies: true, ...expected });
  });
});

describe("periodGoal", () => {
  const weekOf = (text: string, weekStart: number) => periodDays(day(text), "week", weekStart);

  it("sums a workday goal of 60 minutes over a week to 5h", () => {
    const summed = periodGoal(goal({ periodType: "workday" }), weekOf("2024-03-06", 1));
    expect(summed).toMatchObject({ periodType: "daily", targetMinutes: 300, customSchedule: null });
    expect(formatTarget(summed?.targetMinutes ?? 0)).toBe("5h");
  });

  it("counts the days of the user's week, whatever day it starts on", () => {
    // Sunday to Saturday and Monday to Sunday hold the same weekend days in different weeks.
    const sundayWeek = weekOf("2024-03-06", 0);
    expect(periodGoal(goal({ periodType: "weekend" }), sundayWeek)?.targetMinutes).toBe(120);
    expect(periodGoal(weekly, weekOf("2024-03-06", 1))?.targetMinutes).toBe(135);
  });

  it("sums a monthly schedule over the month, with the 31st on a 30-day month's last day", () => {
    const april = periodDays(day("2024-04-10"), "month", 1);
    expect(periodGoal(monthly({ "1": 10, "31": 25 }), april)?.targetMinutes).toBe(35);
  });

  it("drops a goal that gives no day of the period a target", () => {
    expect(periodGoal(goal({ periodType: "weekend" }), [day("2024-03-04")])).toBeNull();
    expect(periodGoal(null, weekOf("2024-03-06", 1))).toBeNull();
  });

  it("keeps a period whose days all have target 0", () => {
    const summed = periodGoal(monthly({ "5": 30 }), [day("2024-03-06")]);
    expect(summed?.targetMinutes).toBe(0);
  });
});
