import { describe, expect, it } from "vitest";
import { statisticsKey } from "./statisticsKey";

describe("statisticsKey", () => {
  it.each([
    [{ groupBy: "activity", periodType: "week", date: "2024-03-05" }, "activity-week-2024-03-05--"],
    [
      { groupBy: "area", periodType: "custom", startDate: "2024-03-01", endDate: "2024-03-31" },
      "area-custom--2024-03-01-2024-03-31",
    ],
    [
      { groupBy: "area", periodType: "year", date: "2024-01-01", weekStartDay: 0 },
      "area-year-2024-01-01--",
    ],
  ] as const)("%o → %s", (query, key) => {
    expect(statisticsKey(query)).toBe(key);
  });
});
