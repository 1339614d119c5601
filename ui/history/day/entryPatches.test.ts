import { describe, expect, it } from "vitest";
import type { IncomingLiveMessage } from "../../core/live/liveMessages";
import type { TimeEntry } from "../../core/records";
import { BOUNDS, at, entry, iso } from "../testing/day";
import {
  applyAdjustedEdge,
  applyLiveMessage,
  applyMerge,
  applySplit,
  removeEntry,
} from "./entryPatches";

const NOW = at("15:30");
const ids = (list: readonly TimeEntry[]) => list.map((shown) => shown.id);

const late = entry(3, "12:00", "13:00");
const middle = entry(2, "10:00", "11:00");
const early = entry(1, "08:00", "09:00");
const day = [late, middle, early];

describe("live messages on the day's list", () => {
  it.each<[string, IncomingLiveMessage, number[]]>([
    [
      "a start on the day is added in order",
      { type: "tracking_started", entry: entry(4, "14:00", null) },
      [4, 3, 2, 1],
    ],
    [
      "a start still running since yesterday is added",
      { type: "tracking_started", entry: entry(4, iso("23:50", "2024-03-05"), null) },
      [3, 2, 1, 4],
    ],
    [
      "a start on another day is left out",
      { type: "tracking_started", entry: entry(4, iso("09:00", "2024-03-07"), null) },
      [3, 2, 1],
    ],
    [
      "a stop of an unknown entry adds nothing",
      { type: "tracking_stopped", entry: entry(9, "14:00", "15:00") },
      [3, 2, 1],
    ],
    [
      "a switch replaces the old entry and adds the new one",
      {
        type: "tracking_switched",
        old_entry: entry(3, "12:00", "14:00"),
        new_entry: entry(5, "14:00", null),
      },
      [5, 3, 2, 1],
    ],
    ["a deletion removes the entry", { type: "entry_deleted", entry_id: 2 }, [3, 1]],
    [
      "a replacement removes the merged entries and never adds",
      { type: "entry_activity_replaced", entry: entry(2, "10:00", "13:00"), merged_entry_ids: [3] },
      [2, 1],
    ],
    [
      "a split puts both parts in",
      {
        type: "entry_split",
        first_entry: entry(2, "10:00", "10:30"),
        second_entry: entry(6, "10:30", "11:00"),
      },
      [3, 6, 2, 1],
    ],
    [
      "an adjustment removes the swallowed entries",
      {
        type: "entries_adjusted",
        entry: entry(2, "08:00", "11:00"),
        adjacent_entry: null,
        removed_entry_ids: [1],
      },
      [3, 2],
    ],
    ["a message the list does not know changes nothing", { type: "entry_created" }, [3, 2, 1]],
  ])("%s", (_, message, expected) => {
    expect(ids(applyLiveMessage(day, message, BOUNDS, NOW))).toEqual(expected);
  });

  it("takes the new times of replaced entries and leaves unknown messages' lists as they were", () => {
    const stopped = applyLiveMessage(
      [entry(3, "12:00", null)],
      { type: "tracking_stopped", entry: entry(3, "12:00", "12:45") },
      BOUNDS,
      NOW,
    );
    expect(stopped[0]?.end_time).toBe(iso("12:45"));
    expect(applyLiveMessage(day, { type: "pong" }, BOUNDS, NOW)).toBe(day);
  });
});

describe("answers to the day's edits", () => {
  it("applies a replacement or an added entry: merged ones leave, the answer goes in once", () => {
    const merged = applyMerge(day, [2], {
      entry: entry(2, "10:00", "13:00"),
      merged_entry_ids: [3],
    });
    expect(ids(merged)).toEqual([2, 1]);
    const added = applyMerge(day, [], { entry: entry(7, "14:00", "14:30") });
    expect(ids(added)).toEqual([7, 3, 2, 1]);
  });

  it("applies a split, a moved edge and a deletion", () => {
    const split = applySplit(day, 2, {
      first_entry: entry(2, "10:00", "10:20"),
      second_entry: entry(8, "10:20", "11:00"),
    });
    expect(ids(split)).toEqual([3, 8, 2, 1]);

    const moved = applyAdjustedEdge(day, 2, "top", iso("12:00"), 3);
    expect([moved[0]?.start_time, moved[1]?.end_time]).toEqual([iso("12:00"), iso("12:00")]);
    expect(applyAdjustedEdge(day, 1, "bottom", iso("07:30"), null)[2]?.start_time).toBe(
      iso("07:30"),
    );
    expect(ids(removeEntry(day, 3))).toEqual([2, 1]);
  });
});
