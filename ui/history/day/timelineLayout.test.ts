import { describe, expect, it } from "vitest";
import { span } from "../testing/day";
import { blockHeight, gapHeight, timelineItems, type TimelineItem } from "./timelineLayout";

const MINUTE = 60_000;

/** The stack as short words: entry ids, "gap" and "edge". */
function shape(items: TimelineItem[]): string[] {
  return items.map((item) => {
    if (item.kind === "entry") {
      const corners = `${item.roundTop ? "(" : "["}${item.roundBottom ? ")" : "]"}`;
      return `${String(item.entry.id)}${corners}`;
    }
    return item.kind === "gap" ? "gap" : "edge";
  });
}

describe("heights", () => {
  it.each([
    [20 * MINUTE, 90],
    [30 * MINUTE + 59_999, 90],
    [45 * MINUTE, 90],
    [46 * MINUTE, 92],
    [90 * MINUTE, 180],
    [120 * MINUTE, 240],
  ])("a block of %i ms is %i px", (ms, px) => {
    expect(blockHeight(ms)).toBe(px);
  });

  it.each([
    [0, 40],
    [30_000, 40],
    [19 * MINUTE, 40],
    [30 * MINUTE, 60],
    [3 * 60 * MINUTE, 360],
  ])("a gap of %i ms is %i px", (ms, px) => {
    expect(gapHeight(ms)).toBe(px);
  });
});

describe("the stack", () => {
  it("joins touching entries by one shared edge, and keeps even a short gap", () => {
    const touching = [span(2, "11:00", "12:00"), span(1, "10:00", "11:00")];
    expect(shape(timelineItems(touching))).toEqual(["2(]", "edge", "1[)"]);

    const apart = [span(2, "11:00:30", "12:00"), span(1, "10:00", "11:00")];
    const items = timelineItems(apart);
    expect(shape(items)).toEqual(["2()", "gap", "1()"]);
    const gap = items[1];
    expect(gap?.kind === "gap" && gap.end - gap.start).toBe(30_000);
  });

  it("draws nothing between overlapping entries, and no gap before the first or after the last", () => {
    const list = [span(3, "13:00", "14:00"), span(2, "10:30", "12:00"), span(1, "10:00", "11:00")];
    expect(shape(timelineItems(list))).toEqual(["3()", "gap", "2()", "1()"]);
  });

  it("keeps the gap of a free edge being dragged even once it has shrunk to nothing", () => {
    const closed = [span(2, "11:00", "12:00"), span(1, "10:00", "11:00")];
    expect(shape(timelineItems(closed, { entryId: 1, edge: "top" }))).toEqual([
      "2()",
      "gap",
      "1()",
    ]);
    expect(shape(timelineItems(closed, { entryId: 2, edge: "bottom" }))[1]).toBe("gap");
    // Another entry's drag does not open this edge.
    expect(shape(timelineItems(closed, { entryId: 2, edge: "top" }))[1]).toBe("edge");
  });
});
