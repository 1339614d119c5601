import { describe, expect, it } from "vitest";
import { activity } from "../../testing/records";
import { emptyForm, formFromActivity, type ActivityFormState } from "./formState";
import { requestBody } from "./requestBody";

const SPLIT = [
  { area_id: 1, percentage: 60 },
  { area_id: 2, percentage: 40 },
];

const form = (fields: Partial<ActivityFormState>): ActivityFormState => ({
  ...emptyForm(),
  name: " Tennis ",
  assignments: SPLIT,
  ...fields,
});

describe("the save request", () => {
  it("sends the name as typed, an emoji without colour, and the split", () => {
    expect(requestBody(form({ icon: "🎾", iconColor: "#ef4444", parent_id: 4 }), true)).toEqual({
      name: " Tennis ",
      icon: "🎾",
      icon_color: null,
      parent_id: 4,
      trackable: true,
      assignments: SPLIT,
      goal: null,
    });
  });

  it.each<[string, Partial<ActivityFormState>, boolean, object]>([
    [
      "a named icon with its colour",
      { icon: "icon:running", iconColor: "#ef4444" },
      true,
      { icon: "icon:running", icon_color: "#ef4444" },
    ],
    ["no icon as null", { icon: "   " }, true, { icon: null, icon_color: null }],
    ["no split while areas are off", {}, false, { assignments: [] }],
    [
      "no split for a category",
      { trackableEnabled: false },
      true,
      { trackable: false, assignments: [] },
    ],
  ])("sends %s", (_, fields, usesAreas, part) => {
    expect(requestBody(form(fields), usesAreas)).toMatchObject(part);
  });

  it.each<[string, Partial<ActivityFormState>, object]>([
    [
      "a day goal without schedule",
      {
        periodType: "workday",
        targetMinutes: 90,
        customSchedule: { type: "weekly", schedule: { monday: 5 } },
      },
      { goalType: "maximum", targetMinutes: 90, periodType: "workday" },
    ],
    [
      "a weekly goal with the schedule's sum",
      {
        periodType: "weekly",
        targetMinutes: 5,
        customSchedule: { type: "weekly", schedule: { monday: 45, friday: 30 } },
      },
      {
        goalType: "maximum",
        targetMinutes: 75,
        periodType: "weekly",
        customSchedule: { type: "weekly", schedule: { monday: 45, friday: 30 } },
      },
    ],
    [
      "a monthly goal with the schedule's sum",
      {
        periodType: "monthly",
        customSchedule: { type: "monthly", schedule: { "1": 60, last: 90 } },
      },
      {
        goalType: "maximum",
        targetMinutes: 150,
        periodType: "monthly",
        customSchedule: { type: "monthly", schedule: { "1": 60, last: 90 } },
      },
    ],
  ])("sends %s", (_, fields, goal) => {
    expect(
      requestBody(form({ goalEnabled: true, goalType: "maximum", ...fields }), true).goal,
    ).toStrictEqual(goal);
  });

  it("clears a stored split when an activity is saved with areas off", () => {
    const stored = activity({
      id: 3,
      name: "Yoga",
      assignments: SPLIT,
      icon: "icon:yoga",
      icon_color: null,
    });
    expect(requestBody(formFromActivity(stored), false)).toMatchObject({
      assignments: [],
      icon_color: "#3b82f6",
    });
  });
});
