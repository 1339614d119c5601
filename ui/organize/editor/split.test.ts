import { describe, expect, it } from "vitest";
import { evenSplit, retypePercentage } from "./split";

describe("the area split", () => {
  it.each([
    [1, [100]],
    [2, [50, 50]],
    [3, [34, 33, 33]],
    [6, [17, 17, 17, 17, 16, 16]],
    [0, []],
  ])("splits %i rows evenly as %j", (count, values) => {
    expect(evenSplit(count)).toEqual(values);
  });

  it.each<[string, number[], number, string, number[]]>([
    ["50/50, 70 in the first", [50, 50], 0, "70", [70, 30]],
    ["34/33/33, 50 in the first", [34, 33, 33], 0, "50", [50, 25, 25]],
    ["a cleared field: the row takes 1, the rest spreads", [50, 50], 0, "", [1, 99]],
    ["a cleared field among three", [40, 30, 30], 1, "", [57, 1, 42]],
    ["above 100 is 100, the others keep 1", [50, 50], 1, "250", [1, 100]],
    ["the same value changes nothing else", [60, 40], 0, "60", [60, 40]],
    ["a single row takes what is typed", [100], 0, "80", [80]],
    ["others at 0 share the remainder, the first more", [100, 0, 0], 0, "95", [95, 3, 2]],
    ["rounding left over goes to the largest other row", [20, 40, 40], 0, "25", [25, 37, 38]],
    ["the largest other row gives up no more than down to 1", [98, 1, 1], 1, "99", [1, 99, 1]],
  ])("retypes %s", (_, values, index, text, expected) => {
    expect(retypePercentage(values, index, text)).toEqual(expected);
  });
});
