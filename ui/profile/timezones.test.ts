import { describe, expect, it } from "vitest";
import { searchTimezones, TIMEZONE_REGIONS, timezoneCity } from "./timezones";

const zonesOf = (query: string) => searchTimezones(query).flatMap((region) => region.zones);
const ASIA = TIMEZONE_REGIONS.find((region) => region.name === "Asia")?.zones ?? [];

describe("the time zone list", () => {
  it("holds 72 distinct zones in seven regions, each one a zone the platform knows", () => {
    expect(TIMEZONE_REGIONS.map((region) => [region.name, region.zones.length])).toEqual([
      ["Africa", 5],
      ["America", 13],
      ["Asia", 20],
      ["Australia", 6],
      ["Europe", 22],
      ["Pacific", 5],
      ["Other", 1],
    ]);
    const all = TIMEZONE_REGIONS.flatMap((region) => region.zones);
    expect(new Set(all).size).toBe(72);
    for (const zone of all) {
      expect(() => new Intl.DateTimeFormat("en-US", { timeZone: zone })).not.toThrow();
    }
  });

  it.each([
    ["America/Argentina/Buenos_Aires", "Buenos Aires"],
    ["America/New_York", "New York"],
    ["UTC", "UTC"],
  ])("calls %s by its city, %s", (zone, city) => {
    expect(timezoneCity(zone)).toBe(city);
  });
});

describe("searching the time zones", () => {
  it.each<[string, string[]]>([
    ["york", ["America/New_York"]],
    ["  YORK ", ["America/New_York"]],
    ["new_york", ["America/New_York"]],
    ["buenos aires", ["America/Argentina/Buenos_Aires"]],
    ["argentina", ["America/Argentina/Buenos_Aires"]],
    ["san", ["America/Santiago"]],
    ["utc", ["UTC"]],
    ["other", ["UTC"]],
    ["atlantis", []],
  ])("%j finds %j", (query, zones) => {
    expect(zonesOf(query)).toEqual(zones);
  });

  it("lists a whole region by its name, and hides the regions without a match", () => {
    expect(searchTimezones("asia")).toEqual([{ name: "Asia", zones: ASIA }]);
    // "us" is in Australia's name, and in Jerusalem and Brussels.
    expect(searchTimezones("us")).toEqual([
      { name: "Asia", zones: ["Asia/Jerusalem"] },
      { name: "Australia", zones: TIMEZONE_REGIONS[3]?.zones },
      { name: "Europe", zones: ["Europe/Brussels"] },
    ]);
  });

  it("keeps every region and zone in order for an empty query", () => {
    expect(searchTimezones("   ")).toEqual(TIMEZONE_REGIONS);
  });
});
