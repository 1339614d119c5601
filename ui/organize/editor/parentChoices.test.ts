import { describe, expect, it } from "vitest";
import { activity } from "../testing/catalogue";
import { unfitParents } from "./parentChoices";

const CATALOGUE = [
  activity(1, "Sport"),
  activity(2, "Ball games", { parent_id: 1 }),
  activity(3, "Tennis", { parent_id: 2 }),
  activity(4, "Running", { parent_id: 1 }),
  activity(5, "Work"),
  // A loop in stored data must not hang the editor.
  activity(6, "Loop A", { parent_id: 7 }),
  activity(7, "Loop B", { parent_id: 6 }),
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
