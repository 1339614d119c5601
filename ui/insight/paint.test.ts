import { describe, expect, it } from "vitest";
import { gradientStops, paintBackground, paintOf } from "./paint";

describe("paints", () => {
  it("uses a gradient only for two colours or more", () => {
    expect(paintOf("#111111", ["#222222"])).toEqual({ color: "#111111", gradient: null });
    expect(paintOf("#111111", null)).toEqual({ color: "#111111", gradient: null });
    expect(paintOf(null, ["#222222", "#333333"])).toEqual({
      color: "#222222",
      gradient: ["#222222", "#333333"],
    });
    expect(paintOf(undefined)).toEqual({ color: "#3b82f6", gradient: null });
  });

  it("spreads the stops evenly from 0 % to 100 %", () => {
    expect(gradientStops(["#a", "#b", "#c", "#d"]).map((stop) => stop.offset)).toEqual([
      "0%",
      "33.33%",
      "66.67%",
      "100%",
    ]);
    expect(paintBackground({ color: "#a", gradient: ["#a", "#b"] })).toBe(
      "linear-gradient(135deg, #a 0%, #b 100%)",
    );
    expect(paintBackground({ color: "#a", gradient: null })).toBe("#a");
  });
});
