import { describe, expect, it } from "vitest";
import {
  backMove,
  counterText,
  forwardMove,
  offersBack,
  startIndex,
  type Holds,
} from "./stepMovement";

/** Conditions as a string: "y" holds, "n" fails. */
const holding =
  (pattern: string): Holds =>
  (index) =>
    pattern[index] === "y";

describe("where a screen's steps begin", () => {
  it.each([
    ["yyy", false, 0],
    ["nyy", false, 0], // from the start, the first step shows even when its test fails
    ["yyy", true, 2],
    ["yyn", true, 1],
    ["ynn", true, 0],
    ["nnn", true, 2], // none holds: the last step
    ["y", true, 0],
  ])("%s from the end %s starts at %i", (pattern, fromEnd, expected) => {
    expect(startIndex(pattern.length, holding(pattern), fromEnd)).toBe(expected);
  });

  it("starts at 0 with no steps", () => {
    expect(startIndex(0, holding(""), true)).toBe(0);
  });
});

describe("moving forward", () => {
  it.each([
    ["yyy", 0, false, { kind: "go", index: 1 }],
    ["yny", 0, false, { kind: "go", index: 2 }], // a failing step is passed over
    ["ynn", 0, false, { kind: "complete" }], // nothing after holds: past the last step
    ["yyy", 2, false, { kind: "complete" }],
    ["yyy", 0, true, { kind: "complete" }], // "Finish" completes at once
    ["nnn", 0, false, { kind: "complete" }],
  ])("%s from %i (finishing %s)", (pattern, index, finishes, expected) => {
    expect(forwardMove(pattern.length, index, holding(pattern), finishes)).toEqual(expected);
  });
});

describe("moving back", () => {
  it.each([
    ["yyy", 2, false, { kind: "go", index: 1 }],
    ["yny", 2, false, { kind: "go", index: 0 }], // passed over backwards too
    ["nny", 2, true, { kind: "previous-screen" }],
    ["yyy", 0, true, { kind: "previous-screen" }],
    ["yyy", 0, false, { kind: "stay" }],
    ["nyy", 1, false, { kind: "stay" }],
  ])("%s from %i (previous screen %s)", (pattern, index, previous, expected) => {
    expect(backMove(index, holding(pattern), previous)).toEqual(expected);
  });

  it.each([
    [0, false, false],
    [0, true, true],
    [1, false, true],
  ])("at %i with a previous screen %s offers Back: %s", (index, previous, expected) => {
    expect(offersBack(index, previous)).toBe(expected);
  });
});

describe("the counter", () => {
  it.each([
    [0, 0, 10, "1 / 10"],
    [7, 1, 10, "9 / 10"],
    [9, 0, 10, "10 / 10"],
    [3, 1, 8, "5 / 8"],
    [0, 0, 1, "1 / 1"],
  ])("offset %i, step %i of %i reads %s", (offset, index, total, expected) => {
    expect(counterText(offset, index, total)).toBe(expected);
  });
});
