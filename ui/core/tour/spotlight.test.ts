import { describe, expect, it } from "vitest";
import { dialogScrollTop, scrollAlignment, spotlightHole, visiblePart } from "./spotlight";

const scroller = { top: 100, left: 0, width: 500, height: 400 };

describe("which part of a target its scroller shows", () => {
  it.each([
    ["inside", 150, 50, { top: 150, height: 50 }],
    ["cut at the top", 80, 50, { top: 100, height: 30 }],
    ["cut at the bottom", 480, 50, { top: 480, height: 20 }],
    ["taller than the scroller", 0, 1000, { top: 100, height: 400 }],
    ["scrolled out above", 0, 100, null],
    ["scrolled out below", 500, 50, null],
    ["touching by one pixel", 499, 50, null],
    ["overlapping by two pixels", 498, 50, { top: 498, height: 2 }],
  ])("%s", (_, top, height, expected) => {
    const part = visiblePart({ top, left: 10, width: 40, height }, scroller);
    expect(part).toEqual(expected && { ...expected, left: 10, width: 40 });
  });
});

describe("the spotlight", () => {
  it("reaches 8 px beyond the target on each side", () => {
    expect(spotlightHole({ top: 100, left: 50, width: 200, height: 40 })).toEqual({
      top: 92,
      left: 42,
      width: 216,
      height: 56,
    });
  });

  it.each([
    [300, "center"],
    [400, "center"],
    [401, "start"],
  ])("brings a %i px target into view from the %s of an 800 px window", (height, expected) => {
    expect(
      scrollAlignment({ top: 0, left: 0, width: 10, height }, { width: 1000, height: 800 }),
    ).toBe(expected);
  });

  it.each([
    [0, 300, 184], // target 200 px below the scroller's top: scroll 184 to leave 16
    [120, 300, 304],
    [0, 110, 0], // never above the start
  ])("scrolls a dialog from %i for a target at %i to %i", (scrollTop, targetTop, expected) => {
    expect(
      dialogScrollTop({ top: targetTop, left: 0, width: 10, height: 10 }, scroller, scrollTop),
    ).toBe(expected);
  });
});
