import { describe, expect, it } from "vitest";
import type { TimeEntry } from "../../core/records";
import { dayBounds } from "../day/displayEntries";
import { at, entry, iso } from "../testing/day";
import {
  byShownStart,
  countedEntries,
  dayTotalSeconds,
  entrySeconds,
  groupByActivity,
} from "./entrySeconds";

const NOW = at("15:30");

describe("an entry's seconds", () => {
  it.each<[string, TimeEntry, number]>([
    ["running: from its start today to now", entry(1, "15:00", null), 1800],
    [
      "running since yesterday: from today's start of it",
      entry(1, iso("23:00", "2024-03-05"), null, { today_start_time: iso("00:00") }),
      15.5 * 3600,
    ],
    ["finished with the backend's minutes", entry(1, "08:00", "09:00", { duration: 20.5 }), 1230],
    ["finished: start to end, fractions cut", entry(1, "08:00:00.000", "08:00:45.900"), 45],
    ["without an end", entry(1, "08:00", null, { is_active: false }), 0],
    ["ending before it starts", entry(1, "09:00", "08:00"), 0],
  ])("%s", (_, counted, seconds) => {
    expect(entrySeconds(counted, NOW)).toBe(seconds);
  });

  it("counts a running entry on an earlier day only up to that day's end", () => {
    const running = entry(1, iso("23:00", "2024-03-05"), null, { today_start_time: iso("00:00") });
    expect(entrySeconds(running, NOW, dayBounds("2024-03-05"))).toBe(3600);
    expect(entrySeconds(running, NOW, dayBounds("2024-03-06"))).toBe(15.5 * 3600);
  });
});

describe("groups", () => {
  it("sums each activity's entries, largest first, and marks the running one", () => {
    const reading = { activity_id: 1, activity_name: "Reading" };
    const work = { activity_id: 2, activity_name: "Work" };
    const groups = groupByActivity(
      [
        { entry: entry(1, "08:00", "08:30", reading) },
        { entry: entry(2, "09:00", "11:00", work) },
        { entry: entry(3, "15:00", null, reading) },
      ],
      NOW,
    );
    expect(groups.map((group) => [group.name, group.seconds, group.count, group.running])).toEqual([
      ["Work", 7200, 1, false],
      ["Reading", 3600, 2, true],
    ]);
  });

  it("counts an entry running across midnight once on each day of a period's list", () => {
    const running = entry(1, iso("23:00", "2024-03-05"), null, { today_start_time: iso("00:00") });
    const days = [
      {
        day: "2024-03-05",
        entries: [entry(2, iso("08:00", "2024-03-05"), iso("09:00", "2024-03-05")), running],
      },
      { day: "2024-03-06", entries: [running] },
      { day: "2024-03-07", entries: undefined },
    ];
    expect(days.map((day) => dayTotalSeconds(day, NOW))).toEqual([2 * 3600, 15.5 * 3600, 0]);
    const groups = groupByActivity(countedEntries(days), NOW);
    expect(groups.map((group) => [group.activityId, group.seconds, group.count])).toEqual([
      [11, 16.5 * 3600, 2],
      [12, 3600, 1],
    ]);
  });

  it("lists a day's entries by their start today, earliest first", () => {
    const list = [
      entry(2, "10:00", "11:00"),
      entry(1, iso("23:00", "2024-03-05"), "01:00", { today_start_time: iso("00:00") }),
      entry(3, "12:00", null),
    ];
    expect(byShownStart(list).map((listed) => listed.id)).toEqual([1, 2, 3]);
  });
});
