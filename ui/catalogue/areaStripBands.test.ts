import { describe, expect, it } from "vitest";
import type { Area } from "../core/records";
import { UNKNOWN_AREA_COLOR } from "./areaColor";
import { areaStripBands, RUNNING_STRIP_COLOR } from "./areaStripBands";
import { DEFAULT_COLOR } from "./palette";

describe("the area strip", () => {
  const areasById = new Map<number, Area>([
    [10, { id: 10, name: "Health", color: "#10b981" }],
    [20, { id: 20, name: "Work", color: null }],
  ]);
  const one = [{ area_id: 10, percentage: 100 }];
  const several = [
    { area_id: 10, percentage: 60 },
    { area_id: 77, percentage: 40 },
  ];

  it.each([
    ["running", one, true, true, [{ color: RUNNING_STRIP_COLOR, share: 100 }]],
    ["running without areas in use", [], true, false, [{ color: RUNNING_STRIP_COLOR, share: 100 }]],
    ["no assignment", [], false, true, []],
    ["one area", one, false, true, [{ color: "#10b981", share: 100 }]],
    [
      "one area without a colour, in the palette's first",
      [{ area_id: 20, percentage: 100 }],
      false,
      true,
      [{ color: DEFAULT_COLOR, share: 100 }],
    ],
    ["one unknown area", [{ area_id: 77, percentage: 100 }], false, true, []],
    [
      "several areas, an unknown one grey",
      several,
      false,
      true,
      [
        { color: "#10b981", share: 60 },
        { color: UNKNOWN_AREA_COLOR, share: 40 },
      ],
    ],
    [
      "several areas, one unknown, one without a colour",
      [
        { area_id: 10, percentage: 50 },
        { area_id: 77, percentage: 30 },
        { area_id: 20, percentage: 20 },
      ],
      false,
      true,
      [
        { color: "#10b981", share: 50 },
        { color: UNKNOWN_AREA_COLOR, share: 30 },
        { color: DEFAULT_COLOR, share: 20 },
      ],
    ],
    ["areas not in use", several, false, false, []],
  ] as const)("%s", (_, assignments, running, usesAreas, bands) => {
    expect(areaStripBands(assignments, areasById, running, usesAreas)).toEqual(bands);
  });
});
