import { afterAll, describe, expect, it } from "vitest";
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import {
  barFill,
  isCurrentStatisticsPeriod,
  itemCount,
  percentText,
  stepStatisticsAnchor,
  trackedShare,
  type StatisticsMode,
} from "./statisticsRules";

const zone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  process.env.TZ = zone;
});

function at(text: string): Date {
  const date = parseLocalDate(text);
  if (!date) throw new Error(`bad date ${text}`);
  return date;
}

describe("the statistics bar's current period", () => {
  // Sunday 10 March 2024, mid-morning.
  const now = new Date(2024, 2, 10, 9, 30);

  it.each<[StatisticsMode, string, number, boolean]>([
    ["day", "2024-03-10", 1, true],
    ["day", "2024-03-09", 1, false],
    ["week", "2024-03-04", 1, true],
    ["week", "2024-03-09", 0, false],
    ["week", "2024-03-10", 0, true],
    ["month", "2024-03-31", 1, true],
    ["month", "2023-03-10", 1, false],
    ["quarter", "2024-01-02", 1, true],
    ["quarter", "2023-12-31", 1, false],
    ["year", "2024-12-31", 1, true],
    ["custom", "2024-03-10", 1, false],
  ])("%s holding %s (week start %i): %s", (mode, anchor, weekStart, current) => {
    expect(isCurrentStatisticsPeriod(mode, at(anchor), weekStart, now)).toBe(current);
  });

  it.each<[StatisticsMode, string, -1 | 1, string]>([
    ["day", "2024-03-10", -1, "2024-03-09"],
    ["week", "2024-03-10", -1, "2024-03-03"],
    ["month", "2024-03-31", -1, "2024-02-29"],
    ["quarter", "2024-05-31", -1, "2024-02-29"],
    ["quarter", "2023-11-30", 1, "2024-02-29"],
    ["year", "2024-02-29", 1, "2025-02-28"],
    ["custom", "2024-03-10", 1, "2024-03-10"],
  ])("%s from %s by %i lands on %s", (mode, anchor, direction, landed) => {
    expect(toLocalDate(stepStatisticsAnchor(at(anchor), mode, direction))).toBe(landed);
  });
});

describe("figures of the lists and the total", () => {
  it.each([
    [90, 570, "15.8"],
    [0, 1440, "0.0"],
    [60, 0, "0"],
    [1440, 1440, "100.0"],
  ])("%i of %i minutes is %s %%", (total, length, share) => {
    expect(trackedShare(total, length)).toBe(share);
  });

  it.each([
    [12.345, "12.3", 12.345],
    [150, "150.0", 100],
    [Number.NaN, "0.0", 0],
  ])("percentage %d reads %s and fills %d %%", (percentage, text, fill) => {
    expect(percentText(percentage)).toBe(text);
    expect(barFill(percentage)).toBe(fill);
  });

  it("counts items", () => {
    expect([0, 1, 2].map(itemCount)).toEqual(["0 items", "1 item", "2 items"]);
  });
});
