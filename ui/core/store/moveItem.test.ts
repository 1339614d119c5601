import { describe, expect, it } from "vitest";
import { moveItem } from "./moveItem";

describe("moveItem", () => {
  const list = ["a", "b", "c", "d"];

  it.each([
    ["forward", "a", 2, ["b", "c", "a", "d"]],
    ["backward", "d", 0, ["d", "a", "b", "c"]],
    ["to the end", "b", 3, ["a", "c", "d", "b"]],
  ])("moves %s", (_, item, index, expected) => {
    expect(moveItem(list, (x) => x === item, index)).toEqual(expected);
    expect(list).toEqual(["a", "b", "c", "d"]);
  });

  it.each([
    ["already at the index", "c", 2],
    ["missing", "z", 0],
  ])("answers the same list when the item is %s", (_, item, index) => {
    expect(moveItem(list, (x) => x === item, index)).toBe(list);
  });
});
