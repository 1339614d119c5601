import { describe, expect, it } from "vitest";
import { angleFromTop, boundaryAngles, dragBoundary, ringSegments } from "./ringGeometry";

const rounded = (segments: { startDeg: number; endDeg: number }[]) =>
  segments.map(({ startDeg, endDeg }) => [+startDeg.toFixed(2), +endDeg.toFixed(2)]);

describe("ring geometry", () => {
  it.each([
    ["one row: from the top, no gap", [100], [[-90, 270]]],
    ["one row short of the whole", [40], [[-90, 54]]],
    [
      "two halves with 3° gaps",
      [50, 50],
      [
        [-88.5, 88.5],
        [91.5, 268.5],
      ],
    ],
    [
      "three rows",
      [50, 25, 25],
      [
        [-88.5, 87],
        [90, 177.75],
        [180.75, 268.5],
      ],
    ],
  ])("cuts %s", (_, percentages, segments) => {
    expect(rounded(ringSegments(percentages))).toEqual(segments);
  });

  it("puts the handles in the middle of the gaps between rows, none after the last", () => {
    expect(boundaryAngles([50, 50])).toEqual([90]);
    expect(boundaryAngles([50, 25, 25]).map((deg) => +deg.toFixed(2))).toEqual([88.5, 179.25]);
    expect(boundaryAngles([100])).toEqual([]);
  });

  it.each([
    ["top", 0, -1, 0],
    ["right", 1, 0, 90],
    ["bottom", 0, 1, 180],
    ["left", -1, 0, 270],
  ])("measures the %s clockwise from the top", (_, dx, dy, deg) => {
    expect(angleFromTop(dx, dy)).toBeCloseTo(deg);
  });

  it.each<[string, number[], number, number, [number, number]]>([
    ["the first boundary to a quarter", [50, 50], 0, 90, [25, 75]],
    ["the second boundary, counted from its own row's start", [50, 25, 25], 1, 288, [30, 20]],
    [
      "past the second row's end: the first keeps 1 less than the pair",
      [60, 20, 20],
      0,
      300,
      [79, 1],
    ],
    ["back past the row's start: the row keeps 1", [20, 30, 50], 1, 60, [1, 79]],
    ["a fraction: rounded, the rest on the second", [50, 50], 0, 100.6, [28, 72]],
  ])("drags %s", (_, percentages, index, angle, pair) => {
    expect(dragBoundary(percentages, index, angle)).toEqual(pair);
  });
});
