import { describe, expect, it } from "vitest";
import { BOUNDS, DAY, at, entry, iso } from "../testing/day";
import { belongsToDay, dayBounds, dayTotalMinutes, displayEntries } from "./displayEntries";
import { blockHeight } from "./timelineLayout";

const NOW = at("15:30");
const drawn = (list: ReturnType<typeof displayEntries>) =>
  list.map((shown) => [shown.id, shown.startTime, shown.endTime]);

describe("display entries", () => {
  it("clips an entry over midnight to each day it touches", () => {
    const overnight = entry(1, iso("22:00", "2024-03-05"), iso("02:00"));
    const today = displayEntries([overnight], BOUNDS, NOW);
    expect(drawn(today)).toEqual([[1, at("00:00"), at("02:00")]]);
    const [shown] = today;
    expect(shown && blockHeight(shown.endTime - shown.startTime)).toBe(240);

    const yesterday = displayEntries([overnight], dayBounds("2024-03-05"), NOW);
    expect(drawn(yesterday)).toEqual([
      [1, at("22:00", "2024-03-05"), at("23:59:59.999", "2024-03-05")],
    ]);
  });

  it("draws a finished entry without an end one hour long, and a running one up to now", () => {
    const noEnd = entry(1, "09:00", null, { is_active: false });
    const running = entry(2, "15:00", null);
    expect(drawn(displayEntries([noEnd, running], BOUNDS, NOW))).toEqual([
      [2, at("15:00"), NOW],
      [1, at("09:00"), at("10:00")],
    ]);
  });

  it("keeps the first of repeated ids, puts the latest first and the running entry on top", () => {
    const list = [
      entry(1, "08:00", "09:00"),
      entry(3, "06:00", null),
      entry(2, "10:00", "11:00"),
      entry(1, "12:00", "13:00"),
    ];
    expect(displayEntries(list, BOUNDS, NOW).map((shown) => shown.id)).toEqual([3, 2, 1]);
  });

  it("counts the day's total from each entry's whole minutes", () => {
    const list = [entry(1, "08:00:00", "08:10:59"), entry(2, "09:00:30", "09:01:29")];
    // 10m 59s and 59s: 10 + 0 minutes, not the 11 of the summed seconds.
    expect(dayTotalMinutes(displayEntries(list, BOUNDS, NOW))).toBe(10);
  });
});

describe("entries that belong to a day", () => {
  it.each([
    ["started yesterday and still running", entry(1, iso("23:50", "2024-03-05"), null), true],
    ["ended at the day's first instant", entry(1, iso("23:00", "2024-03-05"), iso("00:00")), true],
    [
      "ended before the day",
      entry(1, iso("20:00", "2024-03-05"), iso("21:00", "2024-03-05")),
      false,
    ],
    ["starts tomorrow", entry(1, iso("00:00", "2024-03-07"), null), false],
  ])("an entry that %s: %s", (_, candidate, belongs) => {
    expect(belongsToDay(candidate, dayBounds(DAY), NOW)).toBe(belongs);
  });
});
