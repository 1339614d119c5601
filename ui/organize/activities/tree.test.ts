import { describe, expect, it } from "vitest";
import type { Activity } from "../../core/records";
import { activity } from "../../testing/records";
import { descendantCount, dragList, dropActivity, flattenTree, projectDrop } from "./tree";

// Work > (Deep work, Meetings); Exercise > Running; Sleep; Reading. Listed out of order on
// purpose, with an orphan (and its child) whose parent is not in the catalogue.
const CATALOGUE: Activity[] = [
  activity({ id: 7, name: "Reading", order: 3 }),
  activity({ id: 3, name: "Meetings", parent_id: 1, order: 1 }),
  activity({ id: 1, name: "Work", order: 0, trackable: false }),
  activity({ id: 5, name: "Running", parent_id: 4, order: 0 }),
  activity({ id: 2, name: "Deep work", parent_id: 1, order: 0 }),
  activity({ id: 4, name: "Exercise", order: 1 }),
  activity({ id: 6, name: "Sleep", order: 2 }),
  activity({ id: 8, name: "Orphan", parent_id: 99, order: 0 }),
  activity({ id: 9, name: "Orphan's child", parent_id: 8, order: 0 }),
];

const lines = (rows: { activity: Activity; depth: number }[]) =>
  rows.map((row) => `${"  ".repeat(row.depth)}${row.activity.name}`);

describe("the activity tree", () => {
  it("lists siblings by order, depth first, leaving out orphans and collapsed descendants", () => {
    expect(lines(flattenTree(CATALOGUE))).toEqual([
      "Work",
      "  Deep work",
      "  Meetings",
      "Exercise",
      "  Running",
      "Sleep",
      "Reading",
    ]);
    const collapsed = flattenTree(CATALOGUE, new Set([1]));
    expect(lines(collapsed)).toEqual(["Work", "Exercise", "  Running", "Sleep", "Reading"]);
    expect(collapsed.find((row) => row.id === 1)?.childCount).toBe(2);
    expect(descendantCount(CATALOGUE, 4)).toBe(1);
    expect(descendantCount(CATALOGUE, 6)).toBe(0);
  });

  it("takes the dragged line's descendants out of the list while it moves", () => {
    expect(lines(dragList(flattenTree(CATALOGUE), 1))).toEqual([
      "Work",
      "Exercise",
      "  Running",
      "Sleep",
      "Reading",
    ]);
  });

  const rows = flattenTree(CATALOGUE);
  it.each([
    ["Reading one level right, under Sleep", 7, 7, 40, { depth: 1, parentId: 6 }],
    [
      "Reading far right: one level below the line above at most",
      7,
      7,
      200,
      { depth: 1, parentId: 6 },
    ],
    ["Reading a little right: rounds to no change", 7, 7, 19, { depth: 0, parentId: null }],
    ["Reading left of the top level", 7, 7, -100, { depth: 0, parentId: null }],
    // Out of its parent although the next line is still a child there: no lower bound from below.
    ["Deep work one level left", 2, 2, -40, { depth: 0, parentId: null }],
    ["the first line, with nothing above it", 1, 1, 80, { depth: 0, parentId: null }],
    ["Sleep over Running, straight", 6, 5, 0, { depth: 0, parentId: null }],
    ["Sleep over Running, one level right", 6, 5, 40, { depth: 1, parentId: 4 }],
    ["Exercise over Meetings, one level right", 4, 3, 40, { depth: 1, parentId: 1 }],
    ["Sleep over no line at all", 6, null, 40, { depth: 1, parentId: 4 }],
  ])("projects %s", (_, active, over, dx, projection) => {
    expect(projectDrop(dragList(rows, active), active, over, dx)).toEqual(projection);
  });

  it("makes Reading Sleep's child when dropped one level right under it, sending only that", () => {
    const outcome = dropActivity(CATALOGUE, new Set(), 7, 7, 45);
    expect(outcome.move).toEqual({ activityId: 7, newParentId: 6, newIndex: 0 });
    expect(lines(flattenTree(outcome.activities)).slice(-2)).toEqual(["Sleep", "  Reading"]);
    // Nothing else changed, so the other records are the very same objects.
    const untouched = outcome.activities.filter((a) => a.id !== 7);
    expect(untouched.every((a) => CATALOGUE.includes(a))).toBe(true);
  });

  it("sends nothing for a drop where the line started", () => {
    const outcome = dropActivity(CATALOGUE, new Set(), 3, 3, 10);
    expect(outcome.move).toBeNull();
    expect(outcome.activities).toEqual(CATALOGUE);
  });

  it("carries a subtree along and renumbers both sibling lists", () => {
    const outcome = dropActivity(CATALOGUE, new Set(), 4, 3, 40);
    expect(outcome.move).toEqual({ activityId: 4, newParentId: 1, newIndex: 1 });
    expect(lines(flattenTree(outcome.activities))).toEqual([
      "Work",
      "  Deep work",
      "  Exercise",
      "    Running",
      "  Meetings",
      "Sleep",
      "Reading",
    ]);
    const order = (id: number) => outcome.activities.find((a) => a.id === id)?.order;
    expect([order(3), order(6), order(7)]).toEqual([2, 1, 2]);
  });

  it("puts a line dropped under a collapsed parent first among its hidden children", () => {
    const outcome = dropActivity(CATALOGUE, new Set([4]), 6, 6, 40);
    expect(outcome.move).toEqual({ activityId: 6, newParentId: 4, newIndex: 0 });
    expect(lines(flattenTree(outcome.activities)).slice(3, 6)).toEqual([
      "Exercise",
      "  Sleep",
      "  Running",
    ]);
  });

  it("re-parents the shown lines by depth alone, yet sends only the dragged one", () => {
    // Deep work leaves Work: the Meetings line below it now stands under Deep work on screen.
    const outcome = dropActivity(CATALOGUE, new Set(), 2, 2, -40);
    expect(outcome.move).toEqual({ activityId: 2, newParentId: null, newIndex: 1 });
    expect(lines(flattenTree(outcome.activities)).slice(0, 3)).toEqual([
      "Work",
      "Deep work",
      "  Meetings",
    ]);
  });
});
