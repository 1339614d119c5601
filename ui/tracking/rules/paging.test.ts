import { describe, expect, it } from "vitest";
import { dragDirection, dragOffset, pageAfterDrag, pageAfterWheel } from "./paging";

describe("fullscreen paging", () => {
  it.each([
    [6, 8, null],
    [11, 2, "horizontal"],
    [-4, 12, "vertical"],
    [8, -8, "vertical"],
  ] as const)("a move of (%i, %i) is %s", (dx, dy, direction) => {
    expect(dragDirection(dx, dy)).toBe(direction);
  });

  it("follows the pointer, three times slower beyond either end", () => {
    expect(dragOffset(-90, "activities")).toBe(-90);
    expect(dragOffset(90, "activities")).toBe(30);
    expect(dragOffset(90, "history")).toBe(90);
    expect(dragOffset(-90, "history")).toBe(-30);
  });

  it.each([
    [-251, "activities", "history"],
    [-250, "activities", "activities"],
    [251, "activities", "activities"],
    [251, "history", "activities"],
    [-400, "history", "history"],
  ] as const)("a release after %i px on the %s page shows %s", (dx, page, shown) => {
    expect(pageAfterDrag(dx, page, 1000)).toBe(shown);
  });

  it.each([
    [81, "activities", "history"],
    [80, "activities", "activities"],
    [-81, "history", "activities"],
    [-81, "activities", "activities"],
    [200, "history", "history"],
  ] as const)("a wheel sum of %i on the %s page shows %s", (sum, page, shown) => {
    expect(pageAfterWheel(sum, page)).toBe(shown);
  });
});
