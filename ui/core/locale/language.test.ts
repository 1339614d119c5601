import { describe, expect, it, vi } from "vitest";
import { timezoneLabel } from "../frame/timezone/timezoneRules";
import { formatLongDate } from "./format";
import { userLanguage } from "./language";
import { weekStartDay } from "./weekStart";

const MARCH_4 = new Date(2024, 2, 4, 9, 5);
const WINTER = new Date("2024-01-15T12:00:00Z");

describe("the language of dates", () => {
  it.each([
    ["C", "en-US", "March 4, 2024", 1],
    ["", "en-US", "March 4, 2024", 1],
    ["C.UTF-8", "en-US", "March 4, 2024", 1],
    ["en-GB", "en-GB", "4 March 2024", 1],
    ["de-DE", "de-DE", "4. März 2024", 1],
    ["de_DE.UTF-8", "de-DE", "4. März 2024", 1],
  ])("a reported %j is written as %s", (reported, language, longDate, weekStart) => {
    vi.stubGlobal("navigator", { language: reported });
    expect(userLanguage()).toBe(language);
    expect(formatLongDate(MARCH_4)).toBe(longDate);
    expect(weekStartDay()).toBe(weekStart);
    expect(timezoneLabel("America/New_York", undefined, WINTER)).toBe("New York (GMT-5)");
  });
});
