import { describe, expect, it } from "vitest";
import type { Area } from "../../core/records";
import { stripBands } from "./areaStrip";

const areas: Area[] = [
  { id: 1, name: "Work", color: "#3b82f6" },
  { id: 2, name: "Plain", color: null },
];

describe("the area strip", () => {
  it.each([
    ["running, whatever the areas", true, true, [{ area_id: 1, percentage: 100 }], ["#ef4444:100"]],
    ["running without areas in use", true, false, [], ["#ef4444:100"]],
    ["areas not in use", false, false, [{ area_id: 1, percentage: 100 }], []],
    ["no assignments", false, true, [], []],
    [
      "several areas, one unknown, one without colour",
      false,
      true,
      [
        { area_id: 1, percentage: 50 },
        { area_id: 9, percentage: 30 },
        { area_id: 2, percentage: 20 },
      ],
      ["#3b82f6:50", "#9ca3af:30", "transparent:20"],
    ],
  ])("%s", (_, running, usesAreas, assignments, bands) => {
    expect(
      stripBands(running, usesAreas, assignments, areas).map(
        (band) => `${band.color}:${String(band.percent)}`,
      ),
    ).toEqual(bands);
  });
});
