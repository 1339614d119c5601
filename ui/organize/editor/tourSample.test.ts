import { describe, expect, it } from "vitest";
import { activity, area } from "../../testing/records";
import { emptyForm, type ActivityFormState } from "./formState";
import { fillSample } from "./tourSample";

const CATALOGUE = [
  activity({ id: 1, name: "Deep focus", parent_id: 2 }),
  activity({ id: 2, name: "Office" }),
  activity({ id: 3, name: "Gym & Fitness" }),
  activity({ id: 4, name: "School" }),
];

const form = (fields: Partial<ActivityFormState> = {}) => ({ ...emptyForm(), ...fields });

describe("the form tour's example", () => {
  it("fills the icon and name only where they are empty", () => {
    expect(fillSample(form(), { field: "icon-name" }, [], []).form).toMatchObject({
      icon: "🎾",
      name: "Play Tennis",
    });
    expect(fillSample(form({ name: "Squash" }), { field: "icon-name" }, [], []).form).toMatchObject(
      { icon: "🎾", name: "Squash" },
    );
  });

  it.each([
    ["a sport by its words", "Play Tennis", 3],
    ["work", "Weekly meeting", 2],
    ["learning", "Study French", 4],
    ["nothing known: the first top-level activity", "Knitting", 2],
  ])("chooses the parent for %s", (_, name, parent) => {
    expect(fillSample(form({ name }), { field: "parent" }, CATALOGUE, []).form.parent_id).toBe(
      parent,
    );
  });

  it("keeps a parent already chosen, and changes nothing without activities", () => {
    expect(
      fillSample(form({ parent_id: 4 }), { field: "parent" }, CATALOGUE, []).form.parent_id,
    ).toBe(4);
    expect(fillSample(form(), { field: "parent" }, [], []).form.parent_id).toBeNull();
  });

  it.each([
    [
      "health, leisure and family areas",
      [
        area({ id: 1, name: "Work" }),
        area({ id: 2, name: "Health" }),
        area({ id: 3, name: "Leisure" }),
        area({ id: 4, name: "Family" }),
      ],
      [
        [2, 50],
        [3, 25],
        [4, 25],
      ],
    ],
    [
      "two of them",
      [area({ id: 5, name: "Social life" }), area({ id: 6, name: "Fitness" })],
      [
        [6, 60],
        [5, 40],
      ],
    ],
    ["one of them", [area({ id: 1, name: "Work" }), area({ id: 7, name: "Hobbies" })], [[7, 100]]],
    [
      "none: the first area",
      [area({ id: 1, name: "Work" }), area({ id: 8, name: "Money" })],
      [[1, 100]],
    ],
  ])("splits over %s", (_, areas, split) => {
    const fill = fillSample(form(), { field: "assignments" }, [], areas);
    expect(fill.form.assignments.map((row) => [row.area_id, row.percentage])).toEqual(split);
    expect(fill.open).toBe("assignments");
  });

  it("leaves a split alone on a category or once it has rows", () => {
    const rows = [{ area_id: 1, percentage: 100 }];
    const areas = [area({ id: 2, name: "Health" })];
    expect(
      fillSample(form({ trackableEnabled: false }), { field: "assignments" }, [], areas).form
        .assignments,
    ).toEqual([]);
    expect(
      fillSample(form({ assignments: rows }), { field: "assignments" }, [], areas).form.assignments,
    ).toBe(rows);
  });

  it("turns a goal on with an hour a day, and then sets its type", () => {
    const on = fillSample(form(), { field: "goal" }, [], []);
    expect(on.form).toMatchObject({
      goalEnabled: true,
      goalType: "minimum",
      periodType: "daily",
      targetMinutes: 60,
    });
    expect(on.open).toBe("goal");
    const kept = form({ goalEnabled: true, periodType: "weekly", targetMinutes: 5 });
    expect(fillSample(kept, { field: "goal" }, [], []).form).toBe(kept);
    expect(
      fillSample(on.form, { field: "goal-type", goalType: "exact" }, [], []).form.goalType,
    ).toBe("exact");
  });
});
