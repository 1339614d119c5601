import { describe, expect, it } from "vitest";
import { sameTimezone, timezoneLabel } from "./timezoneRules";

const WINTER = new Date("2024-01-15T12:00:00Z");
const SUMMER = new Date("2024-07-15T12:00:00Z");

describe("sameTimezone", () => {
  it.each([
    ["equal names", "Europe/Berlin", "Europe/Berlin", WINTER, true],
    ["two UTC aliases", "Etc/UTC", "UTC", WINTER, true],
    ["GMT and Etc/GMT0", "GMT", "Etc/GMT0", SUMMER, true],
    ["London and UTC in winter (both GMT)", "Europe/London", "UTC", WINTER, true],
    ["London and UTC in summer", "Europe/London", "UTC", SUMMER, false],
    ["Berlin and Paris share an offset", "Europe/Berlin", "Europe/Paris", SUMMER, true],
    ["Berlin and New York", "Europe/Berlin", "America/New_York", WINTER, false],
    ["an unknown zone counts as different", "Mars/Olympus", "UTC", WINTER, false],
  ])("%s", (_, a, b, at, same) => {
    expect(sameTimezone(a, b, at)).toBe(same);
  });
});

describe("timezoneLabel", () => {
  it("shows the last part of the name with spaces and the short offset", () => {
    expect(timezoneLabel("America/New_York", "en-US", WINTER)).toBe("New York (GMT-5)");
    expect(timezoneLabel("UTC", "en-US", WINTER)).toMatch(/^UTC \(GMT(\+0)?\)$/);
  });
});
