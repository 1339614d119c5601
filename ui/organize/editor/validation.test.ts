import { describe, expect, it } from "vitest";
import { emptyForm, type ActivityFormState } from "./formState";
import { validateForm } from "./validation";

const form = (fields: Partial<ActivityFormState>): ActivityFormState => ({
  ...emptyForm(),
  name: "Tennis",
  ...fields,
});

const goal = (fields: Partial<ActivityFormState>) => form({ goalEnabled: true, ...fields });
const weekly = (schedule: Record<string, number>) =>
  goal({ periodType: "weekly", customSchedule: { type: "weekly", schedule } });
const monthly = (schedule: Record<string, number>) =>
  goal({ periodType: "monthly", customSchedule: { type: "monthly", schedule } });

describe("the activity form's checks", () => {
  it.each<[string, ActivityFormState, object]>([
    ["a plain trackable activity without rows", form({}), {}],
    ["a name of spaces", form({ name: "  " }), { name: "Name is required" }],
    [
      "a row without an area",
      form({ assignments: [{ area_id: null, percentage: 100 }] }),
      { assignments: "All assignments must have an area selected" },
    ],
    [
      "the same area twice",
      form({
        assignments: [
          { area_id: 1, percentage: 50 },
          { area_id: 1, percentage: 50 },
        ],
      }),
      { assignments: "Cannot assign the same area multiple times" },
    ],
    [
      "a total short of 100, which replaces the unchosen area's message",
      form({
        assignments: [
          { area_id: null, percentage: 40 },
          { area_id: 2, percentage: 50 },
        ],
      }),
      { assignments: "Total percentage must equal 100% (current: 90%)" },
    ],
    [
      "a row at 0, which comes last and wins",
      form({
        assignments: [
          { area_id: 1, percentage: 100 },
          { area_id: 2, percentage: 0 },
        ],
      }),
      { assignments: "Each percentage must be between 1 and 100" },
    ],
    [
      "a broken split on an activity that is not trackable",
      form({ trackableEnabled: false, assignments: [{ area_id: null, percentage: 7 }] }),
      {},
    ],
    ["a day goal of nothing", goal({ targetMinutes: 0 }), { goal: "Please set a target duration" }],
    [
      "a day goal beyond a day",
      goal({ periodType: "workday", targetMinutes: 1441 }),
      { goal: "Target duration cannot exceed 24 hours" },
    ],
    ["a full day", goal({ periodType: "weekend", targetMinutes: 1440 }), {}],
    [
      "a weekly goal with only Monday, at 0",
      weekly({ monday: 0 }),
      { goal: "Select at least one day with a goal" },
    ],
    [
      "a weekly goal with a day beyond 24 hours",
      weekly({ monday: 30, wednesday: 1500, friday: 2000 }),
      { goal: "Wednesday cannot exceed 24 hours" },
    ],
    [
      "a weekly goal without its schedule",
      goal({ periodType: "weekly", targetMinutes: 300 }),
      { goal: "Weekly schedule requires at least one day with a goal" },
    ],
    [
      "a monthly goal with dates at 0",
      monthly({ "3": 0, last: 0 }),
      { goal: "Select at least one date with a goal" },
    ],
    [
      "a monthly date beyond a day",
      monthly({ "1": 10, "12": 1441 }),
      { goal: "Day 12 cannot exceed 24 hours" },
    ],
    [
      "the last day beyond a day",
      monthly({ "1": 10, last: 1441 }),
      { goal: "Last day cannot exceed 24 hours" },
    ],
    [
      "a monthly goal with a weekly schedule",
      goal({ periodType: "monthly", customSchedule: { type: "weekly", schedule: { monday: 5 } } }),
      { goal: "Monthly schedule requires at least one date with a goal" },
    ],
    [
      "everything at once",
      goal({ name: "", assignments: [{ area_id: 1, percentage: 70 }] }),
      {
        name: "Name is required",
        assignments: "Total percentage must equal 100% (current: 70%)",
        goal: "Please set a target duration",
      },
    ],
  ])("%s", (_, state, errors) => {
    expect(validateForm(state, true)).toEqual(errors);
  });

  it("leaves a split alone while areas are off, since it is not sent then", () => {
    expect(validateForm(form({ assignments: [{ area_id: null, percentage: 3 }] }), false)).toEqual(
      {},
    );
  });
});
