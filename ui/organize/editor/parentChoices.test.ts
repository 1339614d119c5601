import { describe, expect, it } from "vitest";
import { activity } from "../../testing/records";
import { unfitParents } from "./parentChoices";

const CATALOGUE = [
  activity({ id: 1, name: "Sport" }),
  activity({ id: 2, name: "Ball games", parent_id: 1 }),
  activity({ id: 3, name: "Tennis", parent_id: 2 }),
  activity({ id: 4, name: "Running", parent_id: 1 }),
  activity({ id: 5, name: "Work" }),
  // A loop in stored data must not hang the editor.
  activity({ id: 6, name: "Loop A", parent_id: 7 }),
  activity({ id: 7, name: "Loop B", parent_id: 6 }),
];

describe("the parent chooser's exclusions", () => {
  it.each([
    ["a new activity: nothing", null, []],
    ["a leaf: itself", 3, [3]],
    ["a parent: itself and every descendant", 1, [1, 2, 3, 4]],
    ["a loop: its members once", 6, [6, 7]],
  ])("for %s", (_, id, excluded) => {
    expect(unfitParents(CATALOGUE, id).sort()).toEqual(excluded);
  });
});
