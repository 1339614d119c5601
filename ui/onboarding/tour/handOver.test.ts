import { describe, expect, it } from "vitest";
import {
  backAddress,
  firstTourAddress,
  nextAddress,
  readTourPosition,
  tourScreenAt,
  type TourScreen,
} from "./handOver";

describe("the tour's hand-overs", () => {
  it.each([
    [true, "/settings/areas?tour=onboarding&offset=0&total=10"],
    [false, "/settings/activities?tour=onboarding&offset=0&total=8"],
  ])("begins, with areas %s, at %s", (usesAreas, expected) => {
    expect(firstTourAddress(usesAreas)).toBe(expected);
  });

  it.each<[TourScreen, number, number | null, string | null]>([
    ["areas", 0, 10, "/settings/activities?tour=onboarding&offset=2&total=10"],
    ["activities", 2, 10, "/track?tour=onboarding&offset=5&total=10"],
    ["activities", 0, 8, "/track?tour=onboarding&offset=3&total=8"],
    ["track", 5, 10, "/history?tour=onboarding&offset=7&total=10"],
    ["history", 5, 8, "/statistics?tour=onboarding&offset=7&total=8"],
    ["history", 7, null, "/statistics?tour=onboarding&offset=9&total="],
    ["statistics", 9, 10, null],
    ["profile", 0, null, null],
  ])("forward from %s at %i of %s", (screen, offset, total, expected) => {
    expect(nextAddress(screen, offset, total)).toBe(expected);
  });

  it.each<[TourScreen, number, number | null, boolean, string | null]>([
    ["areas", 0, 10, true, null],
    ["activities", 2, 10, true, "/settings/areas?tour=onboarding&offset=0&total=10&startFromEnd=1"],
    ["activities", 0, 8, false, null],
    ["track", 5, 10, true, "/settings/activities?tour=onboarding&offset=2&total=10&startFromEnd=1"],
    ["track", 3, 8, false, "/settings/activities?tour=onboarding&offset=0&total=8&startFromEnd=1"],
    ["history", 7, 10, true, "/track?tour=onboarding&offset=5&total=10&startFromEnd=1"],
    ["statistics", 9, 10, true, "/history?tour=onboarding&offset=7&total=10&startFromEnd=1"],
    ["statistics", 7, 8, false, "/history?tour=onboarding&offset=5&total=8&startFromEnd=1"],
    ["statistics", 7, null, false, "/history?tour=onboarding&offset=5&total=&startFromEnd=1"],
    ["profile", 0, null, true, null],
  ])("back from %s at %i of %s (areas %s)", (screen, offset, total, usesAreas, expected) => {
    expect(backAddress(screen, offset, total, usesAreas)).toBe(expected);
  });

  it.each([
    [
      "?tour=onboarding&offset=5&total=10",
      { onboarding: true, offset: 5, total: 10, startFromEnd: false },
    ],
    [
      "?tour=onboarding&offset=7&total=&startFromEnd=1",
      { onboarding: true, offset: 7, total: null, startFromEnd: true },
    ],
    ["?tour=onboarding", { onboarding: true, offset: 0, total: null, startFromEnd: false }],
    [
      "?tour=other&offset=-3&total=ten",
      { onboarding: false, offset: 0, total: null, startFromEnd: false },
    ],
    ["", { onboarding: false, offset: 0, total: null, startFromEnd: false }],
  ])("reads %s", (search, expected) => {
    expect(readTourPosition(search)).toEqual(expected);
  });

  it.each([
    ["/settings/areas", "areas"],
    ["/settings/activities/", "activities"],
    ["/track", "track"],
    ["/profile", "profile"],
    ["/daily", null],
    ["/settings", null],
  ])("knows %s as %s", (path, expected) => {
    expect(tourScreenAt(path)).toBe(expected);
  });
});
