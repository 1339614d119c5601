import { describe, expect, it } from "vitest";
import type { ActivityGoal } from "../../core/records";
import { goalSummary } from "./goalSummary";

const weekly = (schedule: Record<string, number>): ActivityGoal => ({
  goalType: "minimum",
  periodType: "weekly",
  targetMinutes: 0,
  customSchedule: { type: "weekly", schedule },
});

const monthly = (schedule: Record<string, number>): ActivityGoal => ({
  goalType: "exact",
  periodType: "monthly",
  targetMinutes: 0,
  customSchedule: { type: "monthly", schedule },
});

describe("the goal summary of a catalogue line", () => {
  it.each<[string, ActivityGoal, string]>([
    ["whole hours", { goalType: "minimum", periodType: "daily", targetMinutes: 120 }, "Min 2h/day"],
    [
      "hours and minutes",
      { goalType: "maximum", periodType: "workday", targetMinutes: 75 },
      "Max 1h 15m/workday",
    ],
    [
      "under an hour",
      { goalType: "exact", periodType: "weekend", targetMinutes: 45 },
      "Target 45m/weekend",
    ],
    ["nothing", { goalType: "minimum", periodType: "daily", targetMinutes: 0 }, "Min 0m/day"],
    [
      "days above 0, in the schedule's order",
      weekly({ monday: 60, tuesday: 0, wednesday: 60, friday: 60 }),
      "Min 3h/week (MON/WED/FRI)",
    ],
    [
      "a weekly goal without its schedule",
      { goalType: "maximum", periodType: "weekly", targetMinutes: 300 },
      "Max 5h/week",
    ],
    [
      "a weekly goal with a monthly schedule",
      { ...monthly({ "1": 30 }), goalType: "minimum", periodType: "weekly", targetMinutes: 30 },
      "Min 30m/week",
    ],
    [
      "up to three dates, numbers first",
      monthly({ last: 90, "15": 60, "1": 60 }),
      "Target 3h 30m/month (1/15/last)",
    ],
    [
      "more than three dates as a count",
      monthly({ "1": 10, "2": 10, "3": 0, "4": 10, "5": 10 }),
      "Target 40m/month (4 dates)",
    ],
    [
      "a monthly goal without its schedule",
      { goalType: "exact", periodType: "monthly", targetMinutes: 600 },
      "Target 10h/month",
    ],
  ])("reads %s", (_, goal, text) => {
    expect(goalSummary(goal)).toBe(text);
  });
});
