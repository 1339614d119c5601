import { describe, expect, it } from "vitest";
import {
  formatClock,
  formatGoal,
  formatHoursAlways,
  formatHoursMinutes,
  formatMinutes,
  formatStatisticsDuration,
  formatTarget,
  formatTimelineDuration,
  formatUnits,
} from "./durations";

const H = 3600;
const M = 60;

describe("duration forms", () => {
  it.each([
    [H + 5 * M + 3, "1:05:03"],
    [5 * M + 3, "5:03"],
    [59, "0:59"],
    [10 * H, "10:00:00"],
    [0, "0:00"],
    [-5, "0:00"],
    [61.9, "1:01"],
  ])("clock form of %s s is %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it.each([
    [H + 5 * M + 3, "1h 5m 3s"],
    [H + 5, "1h 0m 5s"],
    [5 * M + 3, "5m 3s"],
    [4 * M, "4m 0s"],
    [45, "45s"],
    [0, "0s"],
    [-30, "0s"],
  ])("units form of %s s is %s", (seconds, text) => {
    expect(formatUnits(seconds)).toBe(text);
  });

  it.each([
    [25, "0h 25m"],
    [60, "1h 0m"],
    [1439.9, "23h 59m"],
    [-5, "0h 0m"],
  ])("hours-always form of %s min is %s", (minutes, text) => {
    expect(formatHoursAlways(minutes)).toBe(text);
  });

  it.each([
    [45, "45m"],
    [120, "2h"],
    [135, "2h 15m"],
    [300, "5h"],
    [0, "0m"],
    [59.9, "59m"],
    [-10, "0m"],
  ])("target form of %s min is %s", (minutes, text) => {
    expect(formatTarget(minutes)).toBe(text);
  });

  it.each([
    [90, "1h 30m"],
    [0, "0m"],
    [null, "No goal"],
    [undefined, "No goal"],
    [Number.NaN, "No goal"],
  ])("goal form of %s is %s", (minutes, text) => {
    expect(formatGoal(minutes)).toBe(text);
  });

  it.each([
    [90.5, "1h 30m 30s"],
    [60, "1h 0m 0s"],
    [4, "4m 0s"],
    [0.75, "45s"],
    // The fraction is rounded with the whole, never to "60s".
    [1.999, "2m 0s"],
  ])("history minutes form of %s min is %s", (minutes, text) => {
    expect(formatMinutes(minutes)).toBe(text);
  });

  it.each([
    [0, 2 * H * 1000 + 5 * M * 1000, "2h 5m 0s"],
    [0, 45_000, "0m 45s"],
    [0, 45_999, "0m 45s"],
    [1_000, 0, "0m 0s"],
  ])("timeline duration from %s to %s ms is %s", (start, end, text) => {
    expect(formatTimelineDuration(start, end)).toBe(text);
  });

  it.each([
    [60, "1h 0m"],
    [65, "1h 5m"],
    [25, "25m"],
    [0, "0m"],
    [25.8, "25m"],
  ])("hours-and-minutes form of %s min is %s", (minutes, text) => {
    expect(formatHoursMinutes(minutes)).toBe(text);
  });

  it.each([
    [45, "45m"],
    [120, "2h"],
    [75.4, "1h 15m"],
    [119.7, "2h"],
    [59.6, "1h"],
    [0.4, "0m"],
  ])("statistics duration of %s min is %s", (minutes, text) => {
    expect(formatStatisticsDuration(minutes)).toBe(text);
  });
});
