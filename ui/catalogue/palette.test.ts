import { describe, expect, it } from "vitest";
import { DEFAULT_COLOR, PALETTE, paletteColor } from "./palette.ts";

describe("paletteColor", () => {
  it.each([
    [0, "#3b82f6"],
    [5, "#0284c7"],
    [29, "#a21caf"],
    [30, "#3b82f6"],
    [61, "#0ea5e9"],
    [-1, "#a21caf"],
  ])("index %i gives %s", (index, color) => {
    expect(paletteColor(index)).toBe(color);
  });

  it("holds 30 distinct colours starting with the default", () => {
    expect(new Set(PALETTE).size).toBe(30);
    expect(DEFAULT_COLOR).toBe("#3b82f6");
  });
});
