import { describe, expect, it } from "vitest";
import type { Activity, StatisticsItem } from "../../core/records";
import { area, activity as record } from "../../testing/records";
import { buildActivityTree, ownTimeNote, visibleTreeRows } from "./activityTree";

const activity = (id: number, parent: number | null, extra: Partial<Activity> = {}) =>
  record({ id, name: `A${String(id)}`, parent_id: parent, order: id, ...extra });

function item(id: number, minutes: number, extra: Partial<StatisticsItem> = {}): StatisticsItem {
  return {
    id,
    name: `A${String(id)}`,
    minutes,
    percentage: 0,
    color: "#111111",
    gradient_colors: null,
    ...extra,
  };
}

const areas = [
  area({ id: 1, name: "Work", color: "#3b82f6" }),
  area({ id: 2, name: "Health", color: "#10b981" }),
  area({ id: 3, name: "Plain" }),
];

// 1 Work (group) ─ 2 Deep, 3 Mail; 4 Sport ─ 5 Run; 6 Idle ─ 7 Nap; 8 Orphan of a deleted parent.
const catalogue = [
  activity(1, null),
  activity(2, 1),
  activity(3, 1),
  activity(4, null),
  activity(5, 4),
  activity(6, null),
  activity(7, 6),
  activity(8, 99),
];

const shape = (rows: ReturnType<typeof visibleTreeRows>) =>
  rows.map(({ node, depth }) => `${"  ".repeat(depth)}${node.name} ${String(node.total)}`);

describe("the statistics tree", () => {
  it("adds branches up, drops branches without time and sorts by total", () => {
    const tree = buildActivityTree(
      catalogue,
      [item(2, 30), item(3, 45), item(4, 20), item(5, 100), item(8, 5)],
      200,
      areas,
    );
    expect(shape(visibleTreeRows(tree, new Set()))).toEqual([
      "A4 120",
      "  A5 100",
      "A1 75",
      "  A3 45",
      "  A2 30",
      "A8 5",
    ]);
    expect(tree.map((node) => node.share)).toEqual([60, 37.5, 2.5]);
  });

  it("keeps catalogue order among equal totals and hides collapsed children", () => {
    const tree = buildActivityTree(catalogue, [item(2, 10), item(3, 10), item(5, 20)], 40, areas);
    expect(shape(visibleTreeRows(tree, new Set([4])))).toEqual([
      "A1 20",
      "  A2 10",
      "  A3 10",
      "A4 20",
    ]);
  });

  it("has no rows and no shares when nothing was tracked", () => {
    expect(buildActivityTree(catalogue, [], 0, areas)).toEqual([]);
    const [only] = buildActivityTree([activity(1, null)], [item(1, 0.5)], 0, areas);
    expect(only?.share).toBe(0);
  });

  it("paints by the answer's row, else by the areas, else blue", () => {
    const withAreas = [
      activity(1, null, { assignments: [{ area_id: 2, percentage: 100 }] }),
      activity(2, 1),
      activity(3, null, {
        assignments: [
          { area_id: 1, percentage: 50 },
          { area_id: 2, percentage: 50 },
        ],
      }),
      activity(4, 3),
      activity(5, null, { assignments: [{ area_id: 3, percentage: 100 }] }),
      activity(6, 5),
      activity(7, null),
    ];
    const tree = buildActivityTree(
      withAreas,
      [
        item(2, 40),
        item(4, 30),
        item(6, 20),
        item(7, 10, { color: "#ef4444", gradient_colors: ["#ef4444", "#f59e0b"] }),
      ],
      100,
      areas,
    );
    expect(tree.map((node) => [node.name, node.paint])).toEqual([
      ["A1", { color: "#10b981", gradient: null }],
      ["A3", { color: "#3b82f6", gradient: ["#3b82f6", "#10b981"] }],
      ["A5", { color: "#3b82f6", gradient: null }],
      ["A7", { color: "#ef4444", gradient: ["#ef4444", "#f59e0b"] }],
    ]);
  });

  it("survives a catalogue whose parents loop", () => {
    const looped = [activity(1, 2), activity(2, 1), activity(3, null)];
    const tree = buildActivityTree(looped, [item(1, 5), item(3, 5)], 10, areas);
    expect(shape(visibleTreeRows(tree, new Set()))).toEqual(["A3 5"]);
  });
});

describe("the note beside a parent's total", () => {
  it.each([
    [0, 75, "(sum)"],
    [20, 95, "(20m own)"],
    [90, 150, "(1h 30m own)"],
    [30, 30, null],
    [0, 0, null],
  ])("own %i of %i: %s", (own, total, note) => {
    expect(ownTimeNote(own, total)).toBe(note);
  });
});
