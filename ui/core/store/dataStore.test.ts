import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../testing/fakeFetch";
import { area as areaRecord, activity as record } from "../../testing/records";
import { apiClient } from "../api/apiClient";
import { ApiRequestError, SessionExpiredError } from "../api/errors";
import type { Activity, Area, StatisticsReport, TimeEntry } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { useDataStore } from "./dataStore";
import { FRESHNESS_MS, initialDataState } from "./dataStoreState";

const activity = (id: number, extra: Partial<Activity> = {}) => record({ id, order: id, ...extra });
const area = (id: number) => areaRecord({ id });
const report = (total: number): StatisticsReport => ({
  period: { start: "2024-03-04", end: "2024-03-10" },
  total_minutes: total,
  items: [],
});

const store = () => useDataStore.getState();

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2024-03-05T12:00:00Z") });
  TokenStorage.setTokens("access", "refresh");
  store().clearCache();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("freshness", () => {
  it("reuses the catalogue for five minutes, then asks again", async () => {
    const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue([activity(1)]);

    await store().fetchActivities();
    vi.advanceTimersByTime(FRESHNESS_MS - 1);
    await expect(store().fetchActivities()).resolves.toEqual([activity(1)]);
    expect(list).toHaveBeenCalledTimes(1);

    vi.advanceTimersByTime(1);
    await store().fetchActivities();
    expect(list).toHaveBeenCalledTimes(2);
    expect(store().lastSyncAt).toBe(Date.now());
  });

  it("asks again at once for a forced fetch", async () => {
    const list = vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1)]);
    await store().fetchAreas();
    await store().fetchAreas(true);
    expect(list).toHaveBeenCalledTimes(2);
  });

  it("fetches an empty catalogue again, but keeps an empty tile layout", async () => {
    const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue([]);
    const tiles = vi.spyOn(apiClient, "getTilePositions").mockResolvedValue([]);

    await store().fetchActivities();
    await store().fetchTilePositions();
    vi.advanceTimersByTime(1_000);
    await store().fetchActivities();
    await store().fetchTilePositions();

    expect(list).toHaveBeenCalledTimes(2);
    expect(tiles).toHaveBeenCalledTimes(1);
  });

  it("caches an empty day like any other answer", async () => {
    const byDate = vi.spyOn(apiClient, "getTimeEntriesByDate").mockResolvedValue([]);
    await store().fetchTimeEntriesByDate("2024-03-05");
    await store().fetchTimeEntriesByDate("2024-03-05");
    expect(byDate).toHaveBeenCalledTimes(1);
  });

  it("sends nothing without a stored access token and answers what is cached", async () => {
    const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue([activity(1)]);
    await store().fetchActivities();
    TokenStorage.clearTokens();

    await expect(store().fetchActivities(true)).resolves.toEqual([activity(1)]);
    await expect(
      store().fetchStatistics({ groupBy: "activity", periodType: "day" }),
    ).resolves.toBeNull();
    expect(list).toHaveBeenCalledTimes(1);
  });
});

describe("structural sharing", () => {
  it("a refetch keeps the objects of unchanged activities and the list when nothing changed", async () => {
    const list = vi
      .spyOn(apiClient, "listActivities")
      .mockResolvedValueOnce([activity(1), activity(2)])
      .mockResolvedValueOnce([activity(1), activity(2)])
      .mockResolvedValueOnce([activity(1), activity(2, { name: "Renamed" })]);

    await store().fetchActivities();
    const first = store().activities;
    await store().fetchActivities(true);
    expect(store().activities).toBe(first);

    await store().fetchActivities(true);
    expect(store().activities[0]).toBe(first[0]);
    expect(store().activities[1]?.name).toBe("Renamed");
    expect(list).toHaveBeenCalledTimes(3);
  });
});

describe("fetches under way", () => {
  it("a second call while the first runs answers the list as it is, without a request", async () => {
    const answer = deferred<Activity[]>();
    const list = vi.spyOn(apiClient, "listActivities").mockReturnValue(answer.promise);

    const first = store().fetchActivities();
    expect(store().isLoadingActivities).toBe(true);
    await expect(store().fetchActivities()).resolves.toEqual([]);
    answer.resolve([activity(1)]);

    await expect(first).resolves.toEqual([activity(1)]);
    expect(list).toHaveBeenCalledTimes(1);
    expect(store().isLoadingActivities).toBe(false);
  });

  it("answers for different days arriving out of order do not overwrite each other", async () => {
    const monday = deferred<Activity[]>();
    const tuesday = deferred<Activity[]>();
    vi.spyOn(apiClient, "getActivitiesByDate").mockImplementation((date) =>
      date === "2024-03-04" ? monday.promise : tuesday.promise,
    );

    const both = Promise.all([
      store().fetchActivitiesByDate("2024-03-04"),
      store().fetchActivitiesByDate("2024-03-05"),
    ]);
    tuesday.resolve([activity(2)]);
    monday.resolve([activity(1)]);
    await both;

    expect(store().activitiesByDate).toEqual({
      "2024-03-04": [activity(1)],
      "2024-03-05": [activity(2)],
    });
    expect(Object.keys(store().dateDataFetchedAt).sort()).toEqual([
      "date-2024-03-04",
      "date-2024-03-05",
    ]);
  });

  it("drops an answer that arrives after the store was emptied", async () => {
    const answer = deferred<Activity[]>();
    vi.spyOn(apiClient, "listActivities").mockReturnValue(answer.promise);

    const pending = store().fetchActivities();
    store().clearCache();
    answer.resolve([activity(1)]);

    await expect(pending).resolves.toEqual([]);
    expect(store().activities).toEqual([]);
    expect(store().activitiesFetchedAt).toBeNull();
  });
});

describe("failures", () => {
  it("a session expiry gives an empty answer and keeps the cache", async () => {
    const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue([activity(1)]);
    await store().fetchActivities();
    const fetchedAt = store().activitiesFetchedAt;
    list.mockRejectedValue(new SessionExpiredError());
    vi.spyOn(apiClient, "getStatistics").mockRejectedValue(new SessionExpiredError());

    await expect(store().fetchActivities(true)).resolves.toEqual([]);
    await expect(
      store().fetchStatistics({ groupBy: "area", periodType: "week", date: "2024-03-05" }),
    ).resolves.toBeNull();
    expect(store().activities).toEqual([activity(1)]);
    expect(store().activitiesFetchedAt).toBe(fetchedAt);
    expect(store().isLoadingActivities).toBe(false);
  });

  it("other failures reach the caller, clear the loading mark and let the next call try again", async () => {
    const byDate = vi
      .spyOn(apiClient, "getTimeEntriesByDate")
      .mockRejectedValueOnce(new ApiRequestError("Boom", 500))
      .mockResolvedValueOnce([]);

    await expect(store().fetchTimeEntriesByDate("2024-03-05")).rejects.toThrow("Boom");
    expect(store().isLoadingTimeEntries["2024-03-05"]).toBe(false);
    expect(store().timeEntriesFetchedAt).toEqual({});
    await expect(store().fetchTimeEntriesByDate("2024-03-05")).resolves.toEqual([]);
    expect(byDate).toHaveBeenCalledTimes(2);
  });
});

describe("per-period answers", () => {
  it("after invalidateDateCache the old answers stay visible but the next fetch asks again", async () => {
    const byDate = vi
      .spyOn(apiClient, "getActivitiesByDate")
      .mockResolvedValueOnce([activity(1)])
      .mockResolvedValueOnce([activity(2)]);
    const entries = vi.spyOn(apiClient, "getTimeEntriesByDate").mockResolvedValue([]);
    await store().fetchActivitiesByDate("2024-03-05");
    await store().fetchTimeEntriesByDate("2024-03-05");

    store().invalidateDateCache();

    expect(store().activitiesByDate["2024-03-05"]).toEqual([activity(1)]);
    expect(store().dateDataFetchedAt).toEqual({});
    expect(store().timeEntriesFetchedAt).toEqual({});
    await expect(store().fetchActivitiesByDate("2024-03-05")).resolves.toEqual([activity(2)]);
    await store().fetchTimeEntriesByDate("2024-03-05");
    expect(byDate).toHaveBeenCalledTimes(2);
    expect(entries).toHaveBeenCalledTimes(2);
  });

  it("keeps day, week and month answers apart and asks for the week with the locale's start", async () => {
    vi.spyOn(navigator, "language", "get").mockReturnValue("en-US");
    vi.spyOn(apiClient, "getActivitiesByDate").mockResolvedValue([activity(1)]);
    const byWeek = vi.spyOn(apiClient, "getActivitiesByWeek").mockResolvedValue([activity(2)]);
    vi.spyOn(apiClient, "getActivitiesByMonth").mockResolvedValue([activity(3)]);

    await store().fetchActivitiesByDate("2024-03-05");
    await store().fetchActivitiesByWeek("2024-03-05");
    await store().fetchActivitiesByMonth("2024-03-05");

    expect(byWeek).toHaveBeenCalledWith("2024-03-05", 0);
    expect(Object.keys(store().dateDataFetchedAt).sort()).toEqual([
      "date-2024-03-05",
      "month-2024-03-05",
      "week-2024-03-05",
    ]);
    expect(store().activitiesByMonth["2024-03-05"]).toEqual([activity(3)]);
  });

  it("caches statistics per query and never asks for a custom period missing an end", async () => {
    const stats = vi.spyOn(apiClient, "getStatistics").mockResolvedValue(report(60));
    const week = { groupBy: "activity", periodType: "week", date: "2024-03-05" } as const;

    await expect(store().fetchStatistics(week)).resolves.toEqual(report(60));
    await store().fetchStatistics(week);
    await expect(
      store().fetchStatistics({
        groupBy: "activity",
        periodType: "custom",
        startDate: "2024-03-01",
      }),
    ).resolves.toBeNull();

    expect(stats).toHaveBeenCalledTimes(1);
    expect(store().statisticsCache).toEqual({ "activity-week-2024-03-05---": report(60) });
  });
});

describe("changes", () => {
  async function fillPeriodCaches() {
    vi.spyOn(apiClient, "getActivitiesByDate").mockResolvedValue([activity(1)]);
    vi.spyOn(apiClient, "getTimeEntriesByDate").mockResolvedValue([{ id: 5 } as TimeEntry]);
    vi.spyOn(apiClient, "getStatistics").mockResolvedValue(report(5));
    await store().fetchActivitiesByDate("2024-03-05");
    await store().fetchTimeEntriesByDate("2024-03-05");
    await store().fetchStatistics({ groupBy: "area", periodType: "day", date: "2024-03-05" });
  }

  it("adding and updating an activity empty the per-period answers only", async () => {
    useDataStore.setState({ activities: [activity(1), activity(2)] });
    await fillPeriodCaches();
    vi.spyOn(apiClient, "createActivity").mockResolvedValue(activity(3));
    vi.spyOn(apiClient, "updateActivity").mockResolvedValue(activity(1, { name: "Renamed" }));

    await store().addActivity({} as never);
    expect(store().activitiesByDate).toEqual({});
    expect(store().dateDataFetchedAt).toEqual({});
    expect(Object.keys(store().timeEntriesByDate)).toEqual(["2024-03-05"]);
    expect(Object.keys(store().statisticsCache)).toHaveLength(1);

    await store().updateActivity(1, { name: "Renamed" });
    expect(store().activities.map((a) => a.name)).toEqual(["Renamed", "Activity 2", "Activity 3"]);
  });

  it("deleting an activity empties every timeline answer as well", async () => {
    useDataStore.setState({ activities: [activity(1), activity(2)] });
    await fillPeriodCaches();
    const remove = vi.spyOn(apiClient, "deleteActivity").mockResolvedValue();

    await store().deleteActivity(1, true);

    expect(remove).toHaveBeenCalledWith(1, true);
    expect(store().activities).toEqual([activity(2)]);
    expect(store().timeEntriesByDate).toEqual({});
    expect(store().statisticsCache).toEqual({});
    expect(store().statisticsFetchedAt).toEqual({});
  });

  it("a refused change leaves the state as it was", async () => {
    useDataStore.setState({ areas: [area(1)] });
    vi.spyOn(apiClient, "updateArea").mockRejectedValue(new ApiRequestError("Name taken", 400));
    await expect(store().updateArea(1, { name: "X" })).rejects.toThrow("Name taken");
    expect(store().areas).toEqual([area(1)]);
  });

  it("saving tile positions stores the backend's list as fresh", async () => {
    const saved = [{ activityId: 1, col: 0, row: 0 }];
    vi.spyOn(apiClient, "saveTilePositions").mockResolvedValue(saved);
    const fetchTiles = vi.spyOn(apiClient, "getTilePositions");
    await store().saveTilePositions([...saved, { activityId: 99, col: 1, row: 0 }]);
    expect(store().tilePositions).toEqual(saved);
    await store().fetchTilePositions();
    expect(fetchTiles).not.toHaveBeenCalled();
  });

  it("addTrackedTimeToActivity changes only that activity and sends nothing", () => {
    useDataStore.setState({
      activities: [
        activity(1, { todayTrackedTime: { hours: 1, minutes: 59, seconds: 50 } }),
        activity(2, { todayTrackedTime: { hours: 0, minutes: 0, seconds: 10 } }),
        activity(3),
      ],
    });
    const fetchSpy = vi.spyOn(globalThis, "fetch");

    store().addTrackedTimeToActivity(1, 15);
    store().addTrackedTimeToActivity(2, -30);
    store().addTrackedTimeToActivity(3, 61);

    expect(store().activities.map((a) => a.todayTrackedTime)).toEqual([
      { hours: 2, minutes: 0, seconds: 5 },
      { hours: 0, minutes: 0, seconds: 0 },
      { hours: 0, minutes: 1, seconds: 1 },
    ]);
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});

describe("area reorder", () => {
  beforeEach(() => {
    useDataStore.setState({ areas: [area(1), area(2), area(3)] });
  });

  it("moves the area at once and then takes the backend's list", async () => {
    const answer = deferred<{ areas: Area[]; rebalanced: boolean }>();
    vi.spyOn(apiClient, "reorderArea").mockReturnValue(answer.promise);

    const result = store().reorderArea(3, 0);
    expect(store().areas.map((a) => a.id)).toEqual([3, 1, 2]);

    answer.resolve({ areas: [area(3), area(1), area(2)], rebalanced: true });
    await expect(result).resolves.toEqual({ areas: [area(3), area(1), area(2)], rebalanced: true });
  });

  it("a refusal puts the old order back and reports the failure", async () => {
    const answer = deferred<never>();
    vi.spyOn(apiClient, "reorderArea").mockReturnValue(answer.promise);

    const result = store().reorderArea(1, 2);
    expect(store().areas.map((a) => a.id)).toEqual([2, 3, 1]);
    answer.reject(new ApiRequestError("Cannot reorder", 400));

    await expect(result).rejects.toThrow("Cannot reorder");
    expect(store().areas.map((a) => a.id)).toEqual([1, 2, 3]);
  });

  it("a session expiry answers the old order without error and leaves the state alone", async () => {
    vi.spyOn(apiClient, "reorderArea").mockRejectedValue(new SessionExpiredError());
    const result = await store().reorderArea(1, 2);
    expect(result).toEqual({ areas: [area(1), area(2), area(3)], rebalanced: false });
    expect(store().areas.map((a) => a.id)).toEqual([2, 3, 1]);
  });

  it("to the index it already has sends the request but moves nothing", async () => {
    const before = store().areas;
    const reorder = vi
      .spyOn(apiClient, "reorderArea")
      .mockResolvedValue({ areas: before, rebalanced: false });
    const changes = vi.fn();
    const unsubscribe = useDataStore.subscribe(changes);

    await store().reorderArea(2, 1);

    expect(reorder).toHaveBeenCalledWith(2, 1);
    // The only change is the backend's answer.
    expect(changes).toHaveBeenCalledTimes(1);
    unsubscribe();
  });
});

describe("cache actions", () => {
  it("refreshAll reloads catalogue and areas and empties the timeline answers, not the tiles", async () => {
    useDataStore.setState({
      tilePositions: [{ activityId: 1, col: 0, row: 0 }],
      tilePositionsFetchedAt: 1,
    });
    vi.spyOn(apiClient, "getTimeEntriesByDate").mockResolvedValue([]);
    await store().fetchTimeEntriesByDate("2024-03-05");
    const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue([activity(1)]);
    const areas = vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1)]);

    await store().refreshAll();

    expect(list).toHaveBeenCalledOnce();
    expect(areas).toHaveBeenCalledOnce();
    expect(store().timeEntriesByDate).toEqual({});
    expect(store().tilePositions).toHaveLength(1);
  });

  it("clearCache puts every field back to its first value", async () => {
    vi.spyOn(apiClient, "listActivities").mockResolvedValue([activity(1)]);
    await store().fetchActivities();
    useDataStore.setState({ isLoadingDateData: { "date-2024-03-05": true } });

    store().clearCache();

    const { ...fields } = store();
    expect(
      Object.fromEntries(Object.entries(fields).filter(([, v]) => typeof v !== "function")),
    ).toEqual(initialDataState());
    expect(store().lastSyncAt).toBe(0);
  });
});
