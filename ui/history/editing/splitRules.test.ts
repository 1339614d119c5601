import { describe, expect, it } from "vitest";
import { at } from "../testing/day";
import { canSplit, initialSplitMinute, splitInstant, splitLength, splitTicks } from "./splitRules";

describe("splitting", () => {
  it.each([
    ["09:00:00.000", 5, "09:05:01.000"],
    ["09:00:00.400", 5, "09:05:01.000"],
    ["09:00:59.999", 1, "09:02:00.000"],
  ])("an entry from %s split at minute %i is cut at %s", (start, minutes, cut) => {
    expect(splitInstant(at(start), minutes)).toBe(at(cut));
  });

  it.each([
    ["10 minutes", "09:00", "09:10", 10, true, 5],
    ["2 minutes: the slider has one place", "09:00", "09:02", 2, true, 1],
    ["119 seconds", "09:00:00", "09:01:59", 1, false, 0],
  ])("%s", (_, start, end, length, offered, middle) => {
    const entry = { startTime: at(start), endTime: at(end) };
    expect(splitLength(entry)).toBe(length);
    expect(canSplit(entry)).toBe(offered);
    expect(initialSplitMinute(length)).toBe(middle);
  });

  it.each([
    [10, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]],
    [100, Array.from({ length: 101 }, (_, i) => i)],
    [101, [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101]],
    [125, [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 125]],
  ])("a %i-minute track has its marks at %j", (length, marks) => {
    expect(splitTicks(length)).toEqual(marks);
  });
});
