import { describe, expect, it } from "vitest";
import { demoActivities } from "./demoActivities";

/** An activity: id, trackable, first area (or none). */
const activity = (id: number, trackable: boolean, area?: number) => ({
  id,
  name: `A${id}`,
  trackable,
  assignments: area === undefined ? [] : [{ area_id: area, percentage: 100 }],
});

describe("the two demo activities", () => {
  it.each([
    ["none at all", [], []],
    ["no trackable one", [activity(1, false, 1)], []],
    ["a single trackable one", [activity(1, false, 1), activity(2, true, 1)], [2]],
    [
      "the first from another area",
      [activity(1, true, 1), activity(2, true, 1), activity(3, true, 2)],
      [1, 3],
    ],
    [
      "untrackable ones passed over",
      [activity(1, false, 9), activity(2, true, 1), activity(3, false, 2), activity(4, true, 3)],
      [2, 4],
    ],
    [
      "all in one area: the second trackable",
      [activity(1, true, 1), activity(2, true, 1), activity(3, true, 1)],
      [1, 2],
    ],
    [
      "first without areas, the next with one",
      [activity(1, true), activity(2, true), activity(3, true, 4)],
      [1, 3],
    ],
    ["none with areas: the second trackable", [activity(1, true), activity(2, true)], [1, 2]],
  ])("%s", (_, catalogue, expected) => {
    expect(demoActivities(catalogue).map((chosen) => chosen.id)).toEqual(expected);
  });

  it("compares only the first assignment", () => {
    const first = {
      ...activity(1, true, 1),
      assignments: [
        { area_id: 1, percentage: 50 },
        { area_id: 2, percentage: 50 },
      ],
    };
    const second = {
      ...activity(2, true, 2),
      assignments: [
        { area_id: 2, percentage: 50 },
        { area_id: 1, percentage: 50 },
      ],
    };
    expect(
      demoActivities([first, activity(3, true, 1), second]).map((chosen) => chosen.id),
    ).toEqual([1, 2]);
  });
});
