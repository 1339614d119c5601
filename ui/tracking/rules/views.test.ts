import { describe, expect, it } from "vitest";
import { activity, area } from "../../testing/records";
import { groupByArea, groupByLetter, groupShare } from "./listGroups";
import { periodSeconds, withPeriodTotals } from "./periodTotals";
import {
  parseCollapsedNodes,
  parseScrollPositions,
  shownTimePeriod,
  shownViewMode,
} from "./preferences";
import { buildTree, visibleTreeRows } from "./treeRows";

const time = (hours: number, minutes: number, seconds: number) => ({ hours, minutes, seconds });

describe("stored choices", () => {
  it.each([
    ["tree", true, "tree"],
    ["areas", true, "areas"],
    ["areas", false, "tiles"],
    ["alphabetical", false, "alphabetical"],
    ["grid", true, "tiles"],
    [null, true, "tiles"],
  ] as const)("view %s with areas %s shows %s", (stored, usesAreas, shown) => {
    expect(shownViewMode(stored, usesAreas)).toBe(shown);
  });

  it("reads the period, the collapsed nodes and the scroll offsets, falling back on bad values", () => {
    expect(shownTimePeriod("month")).toBe("month");
    expect(shownTimePeriod("decade")).toBe("day");
    expect(parseCollapsedNodes("[3, 7]")).toEqual([3, 7]);
    expect(parseCollapsedNodes('[3, "x", null]')).toEqual([3]);
    expect(parseCollapsedNodes("{not json")).toEqual([]);
    expect(parseScrollPositions('{"tree": 240, "tiles": -5, "areas": "9"}')).toEqual({
      tiles: 0,
      tree: 240,
      areas: 0,
      alphabetical: 0,
    });
    expect(parseScrollPositions("7")).toEqual({ tiles: 0, tree: 0, areas: 0, alphabetical: 0 });
  });
});

describe("period totals", () => {
  it("turns minutes into seconds and takes the running activity's run out, never below 0", () => {
    const items = [
      { id: 1, minutes: 90.5 },
      { id: 2, minutes: 2 },
      { id: 3, minutes: 0.01 },
    ];
    expect(Object.fromEntries(periodSeconds(items, { activityId: 2, seconds: 30 }))).toEqual({
      1: 5430,
      2: 90,
      3: 1,
    });
    expect(periodSeconds(items, { activityId: 3, seconds: 30 }).get(3)).toBe(0);
  });

  it("puts the period's total and goal in place of today's", () => {
    const workday = { goalType: "minimum", periodType: "workday", targetMinutes: 60 } as const;
    const days = [new Date(2024, 2, 8), new Date(2024, 2, 9)]; // Friday, Saturday
    const [first, second] = withPeriodTotals(
      [activity({ id: 1, goal: workday }), activity({ id: 2, todayTrackedTime: time(1, 0, 0) })],
      new Map([[1, 3725]]),
      days,
    );
    expect(first?.todayTrackedTime).toEqual(time(1, 2, 5));
    expect(first?.goal).toMatchObject({ periodType: "daily", targetMinutes: 60 });
    expect(second?.todayTrackedTime).toEqual(time(0, 0, 0));
    expect(second?.goal).toBeNull();
  });
});

describe("the tree", () => {
  const activities = [
    activity({ id: 1, name: "Work", trackable: false, order: 2 }),
    activity({ id: 2, name: "Mail", parent_id: 1, order: 5, todayTrackedTime: time(0, 10, 0) }),
    activity({ id: 3, name: "Code", parent_id: 1, order: 1, todayTrackedTime: time(1, 0, 0) }),
    activity({ id: 4, name: "Review", parent_id: 3, todayTrackedTime: time(0, 0, 30) }),
    activity({ id: 5, name: "Sleep", order: 1, todayTrackedTime: time(7, 0, 0) }),
    activity({ id: 6, name: "Orphan", parent_id: 99 }),
  ];

  it("orders siblings, sums each node's time with its descendants' and marks the running branch", () => {
    const roots = buildTree(activities, 4);
    const rows = visibleTreeRows(roots, new Set());
    expect(rows.map((row) => [row.node.activity.name, row.depth])).toEqual([
      ["Orphan", 0],
      ["Sleep", 0],
      ["Work", 0],
      ["Code", 1],
      ["Review", 2],
      ["Mail", 1],
    ]);
    const byName = new Map(rows.map((row) => [row.node.activity.name, row.node]));
    expect(byName.get("Work")?.seconds).toBe(3600 + 600 + 30);
    expect(byName.get("Code")?.seconds).toBe(3630);
    expect(
      rows.filter((row) => row.node.holdsRunning).map((row) => row.node.activity.name),
    ).toEqual(["Work", "Code", "Review"]);
  });

  it("hides the children of a collapsed node", () => {
    const rows = visibleTreeRows(buildTree(activities, null), new Set([3]));
    expect(rows.map((row) => row.node.activity.name)).toEqual([
      "Orphan",
      "Sleep",
      "Work",
      "Code",
      "Mail",
    ]);
    expect(rows.find((row) => row.node.activity.id === 3)?.expanded).toBe(false);
  });

  it("draws activities whose parents form a loop at the top instead of losing them", () => {
    const loop = [activity({ id: 1, parent_id: 2 }), activity({ id: 2, parent_id: 1 })];
    const names = visibleTreeRows(buildTree(loop, null), new Set()).map(
      (row) => row.node.activity.id,
    );
    expect(names.sort()).toEqual([1, 2]);
  });
});

describe("list groups", () => {
  const areas = [
    area({ id: 10, name: "Health" }),
    area({ id: 20, name: "Work" }),
    area({ id: 30, name: "Empty" }),
  ];
  const activities = [
    activity({
      id: 1,
      name: "Yoga",
      assignments: [
        { area_id: 10, percentage: 70 },
        { area_id: 20, percentage: 30 },
      ],
    }),
    activity({ id: 2, name: "Code", assignments: [{ area_id: 20, percentage: 100 }] }),
    activity({ id: 3, name: "Folder", trackable: false }),
    activity({ id: 4, name: "Misc" }),
  ];

  it("lists each area's trackable activities, then the unassigned ones; empty areas are left out", () => {
    const groups = groupByArea(activities, areas);
    expect(
      groups.map((group) => [
        group.area?.name ?? "Unassigned",
        group.members.map((member) => [member.activity.name, member.percentage]),
      ]),
    ).toEqual([
      ["Health", [["Yoga", 70]]],
      [
        "Work",
        [
          ["Yoga", 30],
          ["Code", 100],
        ],
      ],
      ["Unassigned", [["Misc", 100]]],
    ]);
    expect(groupShare(3601, 70)).toBe(2521);
  });

  it("groups by the upper-case first character in the user's collation, '#' for no name", () => {
    const named = ["banana", "Éclair", "apple", "eagle", "", "Apple pie", "zebra"].map((name, i) =>
      activity({ id: i + 1, name }),
    );
    const groups = groupByLetter(
      [...named, activity({ id: 99, name: "hidden", trackable: false })],
      "en-US",
    );
    expect(groups.map((group) => [group.letter, group.activities.map((a) => a.name)])).toEqual([
      ["#", [""]],
      ["A", ["apple", "Apple pie"]],
      ["B", ["banana"]],
      ["E", ["eagle"]],
      ["É", ["Éclair"]],
      ["Z", ["zebra"]],
    ]);
  });
});
