import { describe, expect, it } from "vitest";
import { weekStartDay } from "./weekStart";

describe("weekStartDay", () => {
  it.each([
    ["en-US", 0],
    ["de-DE", 1],
    ["en-GB", 1],
    ["ar-EG", 6],
    ["", 1],
    ["not a locale!", 1],
  ])("%s starts on %i", (locale, day) => {
    expect(weekStartDay(locale)).toBe(day);
  });
});
