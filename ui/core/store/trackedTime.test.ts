import { describe, expect, it } from "vitest";
import { addSecondsToTrackedTime } from "./trackedTime";

describe("addSecondsToTrackedTime", () => {
  it.each([
    [
      "a negative total stops at zero",
      { hours: 0, minutes: 0, seconds: 10 },
      -30,
      { hours: 0, minutes: 0, seconds: 0 },
    ],
    [
      "carries into the hour",
      { hours: 1, minutes: 59, seconds: 50 },
      15,
      { hours: 2, minutes: 0, seconds: 5 },
    ],
    [
      "takes away across the hour",
      { hours: 2, minutes: 0, seconds: 5 },
      -15,
      { hours: 1, minutes: 59, seconds: 50 },
    ],
    ["missing time counts as zero", undefined, 3725, { hours: 1, minutes: 2, seconds: 5 }],
    ["missing fields count as zero", { minutes: 1 }, 0, { hours: 0, minutes: 1, seconds: 0 }],
    [
      "more than a day stays in hours",
      { hours: 23, minutes: 59, seconds: 59 },
      2,
      { hours: 24, minutes: 0, seconds: 1 },
    ],
  ])("%s", (_, time, seconds, expected) => {
    expect(addSecondsToTrackedTime(time, seconds)).toEqual(expected);
  });
});
