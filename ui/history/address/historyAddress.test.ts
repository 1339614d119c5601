import { describe, expect, it } from "vitest";
import {
  followedToday,
  historyAddress,
  initialPosition,
  movePeriod,
  positionFromAddress,
  type HistoryMode,
  type HistoryPosition,
  type PeriodMove,
} from "./historyAddress";

// Wednesday 6 March 2024, 15:30 local time.
const NOW = new Date(2024, 2, 6, 15, 30).getTime();
const MONDAY = 1;
const SUNDAY = 0;

describe("the address of a period", () => {
  it.each<[HistoryMode, string, number, string]>([
    ["day", "2024-03-06", MONDAY, "/history"],
    ["day", "2024-03-05", MONDAY, "/history?date=2024-03-05"],
    ["week", "2024-03-04", MONDAY, "/history?mode=week"],
    // Monday 4 March lies in the week that began on Sunday 3 March: still this week.
    ["week", "2024-03-03", MONDAY, "/history?mode=week&date=2024-03-03"],
    ["week", "2024-03-03", SUNDAY, "/history?mode=week"],
    ["month", "2024-03-31", MONDAY, "/history?mode=month"],
    ["month", "2024-02-29", MONDAY, "/history?mode=month&date=2024-02-29"],
    ["year", "2024-01-01", MONDAY, "/history?mode=year"],
    ["year", "2023-12-31", MONDAY, "/history?mode=year&date=2023-12-31"],
  ])("%s of %s (week start %i) is %s", (mode, date, weekStart, address) => {
    expect(historyAddress(mode, date, weekStart, NOW)).toBe(address);
  });
});

describe("moving through periods", () => {
  const at = (mode: HistoryMode, date: string, followToday = false): HistoryPosition => ({
    mode,
    date,
    followToday,
  });

  it.each<[HistoryPosition, PeriodMove, HistoryPosition]>([
    [at("day", "2024-03-06", true), "previous", at("day", "2024-03-05")],
    [at("day", "2024-03-05"), "next", at("day", "2024-03-06", true)],
    [at("day", "2024-03-04"), "next", at("day", "2024-03-05")],
    [at("week", "2024-03-05", true), "previous", at("week", "2024-02-27")],
    // Next into the current week follows today again, although the day is not today.
    [at("week", "2024-02-27"), "next", at("week", "2024-03-05", true)],
    // A month step from the 31st stops on the last day of a shorter month.
    [at("month", "2024-03-31"), "previous", at("month", "2024-02-29")],
    [at("year", "2023-02-28"), "next", at("year", "2024-02-28", true)],
    [at("month", "2023-11-11"), "today", at("month", "2024-03-06", true)],
  ])("%o, %s: %o", (from, move, to) => {
    expect(movePeriod(from, move, MONDAY, NOW)).toEqual(to);
  });

  it("returns to the bare week address after previous and next from a date in this week", () => {
    const opened = initialPosition("?mode=week&date=2024-03-05", null, NOW);
    expect(opened).toEqual({ mode: "week", date: "2024-03-05", followToday: false });
    const back = movePeriod(opened, "previous", MONDAY, NOW);
    expect(historyAddress("week", back.date, MONDAY, NOW)).toBe(
      "/history?mode=week&date=2024-02-27",
    );
    const forth = movePeriod(back, "next", MONDAY, NOW);
    expect(historyAddress("week", forth.date, MONDAY, NOW)).toBe("/history?mode=week");
  });
});

describe("reading the address", () => {
  it.each<[string, HistoryMode | null, HistoryPosition]>([
    ["", null, { mode: "day", date: "2024-03-06", followToday: true }],
    ["", "month", { mode: "month", date: "2024-03-06", followToday: true }],
    ["?mode=year", "month", { mode: "year", date: "2024-03-06", followToday: true }],
    ["?mode=decade", "week", { mode: "week", date: "2024-03-06", followToday: true }],
    ["?date=2024-02-10", null, { mode: "day", date: "2024-02-10", followToday: false }],
    ["?date=2024-02-30", null, { mode: "day", date: "2024-03-06", followToday: true }],
  ])("opening %j (stored %s)", (search, stored, position) => {
    expect(initialPosition(search, stored, NOW)).toEqual(position);
  });

  const shown: HistoryPosition = { mode: "week", date: "2024-02-20", followToday: false };

  it.each<[string, HistoryPosition]>([
    ["", { mode: "day", date: "2024-03-06", followToday: true }],
    ["?mode=month", { mode: "month", date: "2024-03-06", followToday: true }],
    ["?mode=month&date=2024-01-15", { mode: "month", date: "2024-01-15", followToday: false }],
    ["?mode=weekly&date=2024-01-15", { mode: "week", date: "2024-01-15", followToday: false }],
    ["?mode=week&date=yesterday", shown],
  ])("moving to %j", (search, position) => {
    expect(positionFromAddress(search, shown, NOW)).toEqual(position);
  });
});

describe("midnight", () => {
  const nextDay = new Date(2024, 2, 7, 0, 0, 30).getTime();

  it("moves a view that follows today to the new day and leaves one opened on a date", () => {
    expect(followedToday({ mode: "day", date: "2024-03-06", followToday: true }, nextDay)).toEqual({
      mode: "day",
      date: "2024-03-07",
      followToday: true,
    });
    const pinned: HistoryPosition = { mode: "day", date: "2024-03-06", followToday: false };
    expect(followedToday(pinned, nextDay)).toBe(pinned);
  });
});
