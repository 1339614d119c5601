import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../api/apiClient";
import type { StatisticsReport } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { useDataStore } from "./dataStore";
import { statisticsKey } from "./statisticsKey";

describe("statisticsKey", () => {
  it.each([
    [
      { groupBy: "activity", periodType: "week", date: "2024-03-05" },
      "activity-week-2024-03-05---",
    ],
    [
      { groupBy: "area", periodType: "custom", startDate: "2024-03-01", endDate: "2024-03-31" },
      "area-custom--2024-03-01-2024-03-31-",
    ],
    [
      { groupBy: "activity", periodType: "week", date: "2024-03-05", weekStartDay: 0 },
      "activity-week-2024-03-05---0",
    ],
    [
      { groupBy: "activity", periodType: "week", date: "2024-03-05", weekStartDay: 1 },
      "activity-week-2024-03-05---1",
    ],
  ] as const)("%o → %s", (query, key) => {
    expect(statisticsKey(query)).toBe(key);
  });
});

describe("statistics answers for different week starts", () => {
  const report = (start: string, end: string, total: number): StatisticsReport => ({
    period: { start, end },
    total_minutes: total,
    items: [],
  });

  beforeEach(() => {
    TokenStorage.setTokens("access", "refresh");
    useDataStore.getState().clearCache();
  });

  it("keeps a Sunday week and a Monday week holding the same date apart", async () => {
    // Tuesday 5 March 2024: its Sunday week runs 3–9 March, its Monday week 4–10 March.
    const get = vi
      .spyOn(apiClient, "getStatistics")
      .mockImplementation((query) =>
        Promise.resolve(
          query.weekStartDay === 0
            ? report("2024-03-03", "2024-03-09", 100)
            : report("2024-03-04", "2024-03-10", 200),
        ),
      );
    const week = { groupBy: "activity", periodType: "week", date: "2024-03-05" } as const;
    const store = useDataStore.getState();

    const sunday = await store.fetchStatistics({ ...week, weekStartDay: 0 });
    const monday = await store.fetchStatistics({ ...week, weekStartDay: 1 });
    const backendWeek = await store.fetchStatistics(week);

    expect(get).toHaveBeenCalledTimes(3);
    expect(sunday?.total_minutes).toBe(100);
    expect(monday?.total_minutes).toBe(200);
    expect(backendWeek?.total_minutes).toBe(200);
    // Asked again, each reuses its own answer.
    await expect(store.fetchStatistics({ ...week, weekStartDay: 0 })).resolves.toBe(sunday);
    expect(get).toHaveBeenCalledTimes(3);
  });
});
