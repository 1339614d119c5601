import { describe, expect, it } from "vitest";
import { BOUNDS, at, span } from "../testing/day";
import {
  beginDrag,
  commitInstant,
  freeHandles,
  previewInstant,
  sharedHandleInert,
  type Edge,
  type SpanWithId,
} from "./edgeDrag";

const START_Y = 500;
const NOW = at("15:30");

/** A drag of `edge` of `entry`, released `dy` px below where it began (negative: up). */
function release(
  entry: SpanWithId,
  edge: Edge,
  dy: number,
  above: SpanWithId | null = null,
  below: SpanWithId | null = null,
) {
  return commitInstant(beginDrag(entry, edge, above, below, START_Y, BOUNDS), START_Y + dy);
}

const clock = (instant: number | undefined) =>
  instant === undefined ? null : new Date(instant).toTimeString().slice(0, 8);

describe("releasing a free edge", () => {
  const nine = span(2, "09:00", "10:00");

  it.each<[string, number, SpanWithId | null, string | null, boolean]>([
    ["40 px up moves the end 20 minutes later", -40, span(3, "11:00", "12:00"), "10:20:00", false],
    ["stops at the entry above, closing the gap", -40, span(3, "10:10", "11:00"), "10:10:00", true],
    ["1 px down moves it 30 seconds", 1, null, "09:59:30", false],
    ["far down keeps a minute of the entry", 400, null, "09:01:00", false],
    ["far up without an entry above stops at the day's end", -2000, null, "23:59:59", false],
  ])("top edge: %s", (_, dy, above, end, closes) => {
    const commit = release(nine, "top", dy, above);
    expect(clock(commit?.instant)).toBe(end);
    expect(commit?.closesGap).toBe(closes);
  });

  it("lets the end pass the present moment: the backend decides", () => {
    const latest = span(2, "14:00", "15:00");
    expect(release(latest, "top", -2000)?.instant).toBe(BOUNDS.end);
  });

  it.each<[string, number, SpanWithId | null, string | null, boolean]>([
    // Down is earlier: the block grows toward the entry below.
    [
      "far down stops at the end of the entry below",
      400,
      span(1, "07:00", "08:00"),
      "08:00:00",
      true,
    ],
    ["far down without an entry below stops at midnight", 2000, null, "00:00:00", false],
    ["far up keeps a minute of the entry", -400, span(1, "07:00", "08:00"), "09:59:00", false],
  ])("bottom edge: %s", (_, dy, below, start, closes) => {
    const commit = release(nine, "bottom", dy, null, below);
    expect(clock(commit?.instant)).toBe(start);
    expect(commit?.closesGap).toBe(closes);
  });

  it("sends nothing without a movement", () => {
    expect(release(nine, "top", 0)).toBeNull();
    expect(release(nine, "bottom", 0)).toBeNull();
  });
});

describe("a shared edge", () => {
  const tenMinutes = span(1, "10:00", "10:10");
  const thirtySeconds = span(2, "10:10", "10:10:30");

  it("refuses to shorten a 30-second entry, and a release moves the edge the other way", () => {
    const drag = beginDrag(tenMinutes, "top", thirtySeconds, null, START_Y, BOUNDS);
    expect(drag.shared).toBe(true);
    expect(previewInstant(drag, 20)).toBe(at("10:10"));
    expect(clock(commitInstant(drag, START_Y - 1)?.instant)).toBe("10:09:30");
  });

  it("refuses to shorten a 30-second entry below it, and a release lengthens it to a minute", () => {
    const below = span(1, "10:00", "10:00:30");
    const above = span(2, "10:00:30", "10:10");
    const drag = beginDrag(below, "top", above, null, START_Y, BOUNDS);
    expect(previewInstant(drag, -60)).toBe(at("10:01"));
    expect(clock(commitInstant(drag, START_Y + 5)?.instant)).toBe("10:01:00");
  });

  it("keeps both entries at least a minute long while it moves", () => {
    const drag = beginDrag(
      span(1, "10:00", "11:00"),
      "top",
      span(2, "11:00", "11:30"),
      null,
      START_Y,
      BOUNDS,
    );
    expect(previewInstant(drag, 3600)).toBe(at("11:29"));
    expect(previewInstant(drag, -7200)).toBe(at("10:01"));
    expect(clock(commitInstant(drag, START_Y - 120)?.instant)).toBe("11:29:00");
  });

  it("is locked between a 70-second entry and a 40-second one above it", () => {
    const lower = span(1, "10:00:00", "10:01:10");
    const upper = span(2, "10:01:10", "10:01:50");
    expect(release(lower, "top", -10, upper)).toBeNull();
    expect(release(lower, "top", 10, upper)).toBeNull();
  });

  it.each([
    [span(2, "10:00:40", "10:01:20"), span(1, "10:00", "10:00:40"), true],
    [span(2, "10:01:02", "10:01:30"), span(1, "10:00", "10:01:02"), true],
    [span(2, "10:01:03", "10:01:30"), span(1, "10:00", "10:01:03"), false],
  ])("between %o and %o is inert: %s", (upper, lower, inert) => {
    expect(sharedHandleInert(upper, lower)).toBe(inert);
  });
});

describe("free handles", () => {
  it.each<
    [
      string,
      SpanWithId & { is_active: boolean },
      SpanWithId | null,
      SpanWithId | null,
      [boolean, boolean],
    ]
  >([
    [
      "an entry between two gaps",
      span(2, "09:00", "10:00"),
      span(3, "11:00", "12:00"),
      span(1, "07:00", "08:00"),
      [true, true],
    ],
    [
      "an entry touching both neighbours",
      span(2, "09:00", "10:00"),
      span(3, "10:00", "12:00"),
      span(1, "07:00", "09:00"),
      [false, false],
    ],
    ["the running entry", span(2, "15:00", "15:30", true), null, null, [false, true]],
    ["an entry that ended just now", span(2, "15:00", "15:29:59"), null, null, [false, true]],
    ["an entry that began yesterday", { ...span(2, "00:00", "01:00") }, null, null, [true, false]],
    [
      "an entry that goes on past midnight",
      { ...span(2, "23:00", "23:59:59.999") },
      null,
      null,
      [false, true],
    ],
  ])("%s", (_, entry, above, below, [top, bottom]) => {
    expect(freeHandles(entry, above, below, BOUNDS, NOW)).toEqual({ top, bottom });
  });
});
