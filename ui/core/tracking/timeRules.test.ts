import { describe, expect, it } from "vitest";
import { timeEntry } from "../../testing/records";
import { elapsedTodaySeconds, todayCreditSeconds } from "./timeRules";

// Local wall-clock instants, so that the rules are checked against the computer's midnight.
const at = (text: string) => new Date(text).getTime();
const iso = (text: string) => new Date(text).toISOString();

function entry(start: string, end: string | null, todayStart?: string) {
  return timeEntry({
    start_time: iso(start),
    end_time: end === null ? null : iso(end),
    ...(todayStart && { today_start_time: iso(todayStart) }),
  });
}

describe("elapsedTodaySeconds", () => {
  it.each([
    ["started today", "2024-03-05T08:00:00", "2024-03-05T09:30:15.900", 5415],
    ["started yesterday counts from midnight", "2024-03-04T23:00:00", "2024-03-05T01:30:00", 5400],
    ["start in the future is never negative", "2024-03-05T10:00:00", "2024-03-05T09:00:00", 0],
    ["at midnight exactly", "2024-03-04T20:00:00", "2024-03-05T00:00:00", 0],
  ])("%s", (_, start, now, seconds) => {
    expect(elapsedTodaySeconds(at(start), at(now))).toBe(seconds);
  });
});

describe("todayCreditSeconds", () => {
  const now = at("2024-03-05T12:00:00");
  it.each([
    ["finished today", entry("2024-03-05T08:00:00", "2024-03-05T08:45:30"), 2730],
    [
      "crossing midnight: only the part after it",
      entry("2024-03-04T23:00:00", "2024-03-05T01:30:00"),
      5400,
    ],
    ["ended before today's midnight", entry("2024-03-04T20:00:00", "2024-03-04T22:00:00"), 0],
    ["still running", entry("2024-03-05T08:00:00", null), 0],
  ])("%s", (_, finished, seconds) => {
    expect(todayCreditSeconds(finished, now)).toBe(seconds);
  });
});
