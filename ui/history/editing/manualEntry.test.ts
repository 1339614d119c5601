import { describe, expect, it } from "vitest";
import { at } from "../testing/day";
import { manualTimes } from "./manualEntry";

describe("the add dialog's times", () => {
  it.each([
    ["09:00", "10:00", true, 60, "09:00", "10:00"],
    ["09:05", "09:06", true, 1, "09:05", "09:06"],
    ["23:00", "00:30", false, 0, "23:00", "00:30"],
    ["10:00", "10:00", false, 0, "10:00", "10:00"],
    ["", "10:00", false, 0, null, "10:00"],
  ])("%s to %s: valid %s, %i minutes", (start, end, valid, minutes, startAt, endAt) => {
    const times = manualTimes("2024-03-06", start, end);
    expect(times.valid).toBe(valid);
    expect(times.minutes).toBe(minutes);
    expect(Number.isNaN(times.start) ? null : times.start).toBe(startAt && at(startAt));
    expect(times.end).toBe(at(endAt));
  });
});
