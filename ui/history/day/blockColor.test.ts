import { describe, expect, it } from "vitest";
import { blockBackground, softenColor } from "./blockColor";

const areas = [
  { id: 1, color: "#3b82f6" },
  { id: 2, color: "#ef4444" },
  { id: 3, color: null },
];
const activity = (id: number, areaIds: number[]) => ({
  id,
  assignments: areaIds.map((area_id) => ({ area_id, percentage: 100 / areaIds.length })),
});

describe("softened colours", () => {
  it.each([
    ["#3b82f6", "light", "#e7effe"],
    ["#3b82f6", "dark", "#212f56"],
    ["#000000", "light", "#dfdfdf"],
    ["#ffffff", "dark", "#484858"],
    ["#fff", "light", "#ffffff"],
  ] as const)("%s in the %s theme is %s", (colour, theme, softened) => {
    expect(softenColor(colour, theme)).toBe(softened);
  });
});

describe("block backgrounds", () => {
  it.each([
    ["one area", activity(7, [2]), "light", true, "#fde8e8"],
    [
      "two areas, in assignment order",
      activity(7, [2, 1]),
      "light",
      true,
      "linear-gradient(135deg, #fde8e8, #e7effe)",
    ],
    ["an area without colour", activity(7, [3]), "light", true, "#e7effe"],
    ["no areas: palette colour of id mod 30", activity(31, []), "light", true, "#e1f4fc"],
    ["areas switched off", activity(31, [2]), "light", false, "#e1f4fc"],
    ["an unknown activity", undefined, "light", true, "#ffffff"],
    ["an unknown activity in the dark", undefined, "dark", true, "#1e1e36"],
  ] as const)("%s", (_, shown, theme, useAreas, background) => {
    expect(blockBackground(shown, areas, theme, useAreas)).toBe(background);
  });
});
