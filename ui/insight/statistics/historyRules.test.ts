import { describe, expect, it } from "vitest";
import type { GoalType, HistoryPoint } from "../../core/records";
import {
  chartTop,
  defaultWindow,
  durationTicks,
  goalBand,
  goalMet,
  pageWindow,
  showsGoal,
  smooth,
  summarize,
  trendOf,
  zoomWindow,
} from "./historyRules";

const point = (minutes: number, goal: number | null = null): HistoryPoint => ({
  start_date: "2024-03-01",
  end_date: "2024-03-01",
  period_label: "Mar 1",
  minutes,
  goal_minutes: goal,
});

describe("the trend", () => {
  it.each([
    ["five points, whatever the values", [0, 0, 0, 500, 900], "neutral"],
    ["last three above 110 % of the first three", [10, 10, 10, 0, 11.1, 11.1, 11.1], "up"],
    ["exactly 110 %", [10, 10, 10, 11, 11, 11], "neutral"],
    ["below 90 %", [10, 10, 10, 8.9, 8.9, 8.9], "down"],
    ["from nothing to something", [0, 0, 0, 1, 1, 1], "up"],
    ["nothing at all", [0, 0, 0, 0, 0, 0], "neutral"],
  ] as const)("%s: %s", (_, values, trend) => {
    expect(trendOf(values)).toBe(trend);
  });

  it("sums, averages and finds the largest period", () => {
    expect(summarize([point(30), point(90), point(0)])).toEqual({
      total: 120,
      average: 40,
      max: 90,
      trend: "neutral",
    });
    expect(summarize([])).toEqual({ total: 0, average: 0, max: 0, trend: "neutral" });
  });
});

describe("goals", () => {
  it.each<[GoalType, number, number | null, boolean | null]>([
    ["minimum", 60, 60, true],
    ["minimum", 59, 60, false],
    ["maximum", 60, 60, true],
    ["maximum", 61, 60, false],
    ["exact", 54, 60, true],
    ["exact", 66, 60, true],
    ["exact", 53.9, 60, false],
    ["exact", 66.1, 60, false],
    ["exact", 0, 0, true],
    ["exact", 1, 0, false],
    ["minimum", 10, null, null],
  ])("%s goal: %d of %s met: %s", (type, minutes, goal, met) => {
    expect(goalMet(type, minutes, goal)).toBe(met);
  });

  it("shows a goal only with a type and some target", () => {
    expect(showsGoal("minimum", [point(5), point(5, 30)])).toBe(true);
    expect(showsGoal("minimum", [point(5)])).toBe(false);
    expect(showsGoal(null, [point(5, 30)])).toBe(false);
  });

  it.each<[GoalType | null, HistoryPoint[], number | undefined]>([
    ["minimum", [point(100, 60), point(20, 60)], 130],
    ["maximum", [point(10, 120), point(20, 120)], 156],
    ["exact", [point(10, 100), point(20, 100)], 126.5],
    ["exact", [point(200, 100)], 230],
    [null, [point(10)], undefined],
  ])("a %s goal puts the top at %d", (type, points, top) => {
    const found = chartTop(type, points);
    if (top === undefined) expect(found).toBeUndefined();
    else expect(found).toBeCloseTo(top, 9);
  });

  it.each<[number, number[]]>([
    [1092, [0, 300, 600, 900]],
    [410, [0, 120, 240, 360]],
    [300, [0, 120, 240]],
    [12, [0, 5, 10]],
    [0, [0]],
    [200_000, [0, 54_000, 108_000, 162_000]],
  ])("a top of %d minutes is labelled at %j", (top, ticks) => {
    expect(durationTicks(top)).toEqual(ticks);
  });

  it.each<[GoalType, number | null, [number, number] | null]>([
    ["minimum", 60, [60, 130]],
    ["maximum", 60, [0, 60]],
    ["exact", 60, [54, 66]],
    ["exact", null, null],
  ])("a %s goal of %s shades %j", (type, goal, band) => {
    const found = goalBand(type, goal, 130);
    if (band === null) expect(found).toBeNull();
    else {
      expect(found?.[0]).toBeCloseTo(band[0], 9);
      expect(found?.[1]).toBeCloseTo(band[1], 9);
    }
  });
});

describe("smoothing", () => {
  it("leaves the values alone at smoothness 0", () => {
    expect(smooth([1, 5, 2], 0)).toEqual([1, 5, 2]);
  });

  it("keeps a flat line flat, also at the edges", () => {
    for (const value of smooth([7, 7, 7, 7, 7], 10)) expect(value).toBeCloseTo(7, 9);
  });

  it("spreads a spike by the Gaussian weights of its reach", () => {
    // Smoothness 1: sigma 0.3, reach 1, weights e^(-1/0.18) ≈ 0.00386 beside 1 at the centre.
    const side = Math.exp(-1 / 0.18);
    const [left, centre, right, far] = smooth([0, 10, 0, 0], 1);
    expect(centre).toBeCloseTo(10 / (1 + 2 * side), 9);
    // At the edge only the weights that fall inside count.
    expect(left).toBeCloseTo((10 * side) / (1 + side), 9);
    expect(right).toBeCloseTo((10 * side) / (1 + 2 * side), 9);
    expect(far).toBe(0);
  });

  it("keeps the series' total roughly where it was", () => {
    const values = [0, 30, 0, 90, 10, 0, 60, 0];
    const smoothed = smooth(values, 5);
    expect(smoothed).toHaveLength(values.length);
    expect(Math.max(...smoothed)).toBeLessThan(90);
    expect(Math.min(...smoothed)).toBeGreaterThan(0);
  });
});

describe("the window of periods", () => {
  it("starts at 30 days, 12 weeks or 12 months ending now", () => {
    expect(defaultWindow()).toEqual({ periodType: "day", count: 30, offset: 0 });
    expect(defaultWindow("week").count).toBe(12);
    expect(defaultWindow("month").count).toBe(12);
  });

  it("pages by whole windows, never past the current period", () => {
    const days = defaultWindow();
    const older = pageWindow(days, "older");
    expect(older.offset).toBe(30);
    expect(pageWindow(older, "newer").offset).toBe(0);
    expect(pageWindow({ ...days, offset: 10 }, "newer").offset).toBe(0);
  });

  it("zooms by four periods within 4..60", () => {
    expect(zoomWindow(defaultWindow(), "out").count).toBe(34);
    expect(zoomWindow({ ...defaultWindow(), count: 58 }, "out").count).toBe(60);
    expect(zoomWindow({ ...defaultWindow(), count: 6 }, "in").count).toBe(4);
    expect(zoomWindow(defaultWindow("week"), "in").count).toBe(8);
  });
});
