import { create } from "zustand";
import { apiClient } from "../api/apiClient";
import { isSessionExpiredError } from "../api/errors";
import type {
  Activity,
  ActivityFields,
  ActivityReorderResult,
  Area,
  AreaFields,
  AreaReorderResult,
  LocalDate,
  StatisticsQuery,
  StatisticsReport,
  TilePosition,
  TimeEntry,
} from "../records";
import { initialDataState, type DataStoreState } from "./dataStoreState";
import {
  activitiesByDatePlan,
  activitiesByMonthPlan,
  activitiesByWeekPlan,
  activitiesPlan,
  areasPlan,
  forgetFetchesUnderWay,
  runFetch,
  statisticsPlan,
  tilePositionsPlan,
  timeEntriesPlan,
  type FetchPlan,
} from "./fetchPlans";
import { moveItem } from "./moveItem";
import { shareRecords } from "./shareRecords";
import { addSecondsToTrackedTime } from "./trackedTime";

interface DataStoreActions {
  fetchActivities(force?: boolean): Promise<Activity[]>;
  fetchAreas(force?: boolean): Promise<Area[]>;
  fetchTilePositions(force?: boolean): Promise<TilePosition[]>;
  fetchActivitiesByDate(date: LocalDate, force?: boolean): Promise<Activity[]>;
  fetchActivitiesByWeek(date: LocalDate, force?: boolean): Promise<Activity[]>;
  fetchActivitiesByMonth(date: LocalDate, force?: boolean): Promise<Activity[]>;
  fetchTimeEntriesByDate(date: LocalDate, force?: boolean): Promise<TimeEntry[]>;
  fetchStatistics(query: StatisticsQuery, force?: boolean): Promise<StatisticsReport | null>;

  addActivity(fields: ActivityFields): Promise<Activity>;
  updateActivity(id: number, fields: Partial<ActivityFields>): Promise<Activity>;
  deleteActivity(id: number, force?: boolean): Promise<void>;
  reorderActivity(
    activityId: number,
    newParentId: number | null,
    newOrder: number,
  ): Promise<ActivityReorderResult>;
  addArea(fields: AreaFields): Promise<Area>;
  updateArea(id: number, fields: Partial<AreaFields>): Promise<Area>;
  deleteArea(id: number): Promise<void>;
  reorderArea(areaId: number, newIndex: number): Promise<AreaReorderResult>;
  saveTilePositions(positions: TilePosition[]): Promise<TilePosition[]>;
  addTrackedTimeToActivity(activityId: number, seconds: number): void;

  refreshAll(): Promise<void>;
  invalidateDateCache(): void;
  clearCache(): void;
}

export type DataStore = DataStoreState & DataStoreActions;

/** The per-period activity answers, which any catalogue change makes stale. */
function emptyPeriodAnswers(): Partial<DataStoreState> {
  return {
    activitiesByDate: {},
    activitiesByWeek: {},
    activitiesByMonth: {},
    dateDataFetchedAt: {},
  };
}

/** Every answer that depends on the timeline. */
function emptyTimelineAnswers(): Partial<DataStoreState> {
  return {
    ...emptyPeriodAnswers(),
    timeEntriesByDate: {},
    timeEntriesFetchedAt: {},
    statisticsCache: {},
    statisticsFetchedAt: {},
  };
}

export const useDataStore = create<DataStore>()((set, get) => {
  const fetchItem = <T>(plan: FetchPlan<T>, force: boolean) => runFetch(get, set, plan, force);

  return {
    ...initialDataState(),

    fetchActivities: (force = false) => fetchItem(activitiesPlan(), force),
    fetchAreas: (force = false) => fetchItem(areasPlan(), force),
    fetchTilePositions: (force = false) => fetchItem(tilePositionsPlan(), force),
    fetchActivitiesByDate: (date, force = false) => fetchItem(activitiesByDatePlan(date), force),
    fetchActivitiesByWeek: (date, force = false) => fetchItem(activitiesByWeekPlan(date), force),
    fetchActivitiesByMonth: (date, force = false) => fetchItem(activitiesByMonthPlan(date), force),
    fetchTimeEntriesByDate: (date, force = false) => fetchItem(timeEntriesPlan(date), force),

    fetchStatistics: async (query, force = false) => {
      // A custom period needs both ends; the backend would refuse it anyway.
      if (query.periodType === "custom" && (!query.startDate || !query.endDate)) return null;
      return fetchItem(statisticsPlan(query), force);
    },

    addActivity: async (fields) => {
      const created = await apiClient.createActivity(fields);
      set((s) => ({ activities: [...s.activities, created], ...emptyPeriodAnswers() }));
      return created;
    },

    updateActivity: async (id, fields) => {
      const updated = await apiClient.updateActivity(id, fields);
      set((s) => ({
        activities: s.activities.map((activity) => (activity.id === id ? updated : activity)),
        ...emptyPeriodAnswers(),
      }));
      return updated;
    },

    deleteActivity: async (id, force = false) => {
      await apiClient.deleteActivity(id, force);
      set((s) => ({
        activities: s.activities.filter((activity) => activity.id !== id),
        ...emptyTimelineAnswers(),
      }));
    },

    reorderActivity: async (activityId, newParentId, newOrder) => {
      const result = await apiClient.reorderActivity(activityId, newParentId, newOrder);
      set((s) => ({
        activities: shareRecords(s.activities, result.activities, (activity) => activity.id),
      }));
      return { activities: result.activities, rebalanced: result.rebalanced };
    },

    addArea: async (fields) => {
      const created = await apiClient.createArea(fields);
      set((s) => ({ areas: [...s.areas, created] }));
      return created;
    },

    updateArea: async (id, fields) => {
      const updated = await apiClient.updateArea(id, fields);
      set((s) => ({ areas: s.areas.map((area) => (area.id === id ? updated : area)) }));
      return updated;
    },

    deleteArea: async (id) => {
      await apiClient.deleteArea(id);
      set((s) => ({ areas: s.areas.filter((area) => area.id !== id) }));
    },

    // The one change shown before the backend answers; a refusal puts the old order back.
    reorderArea: async (areaId, newIndex) => {
      const previous = get().areas;
      const moved = moveItem(previous, (area) => area.id === areaId, newIndex);
      if (moved !== previous) set({ areas: moved });
      try {
        const result = await apiClient.reorderArea(areaId, newIndex);
        set({ areas: result.areas });
        return { areas: result.areas, rebalanced: result.rebalanced };
      } catch (error) {
        if (isSessionExpiredError(error)) return { areas: previous, rebalanced: false };
        set({ areas: previous });
        throw error;
      }
    },

    saveTilePositions: async (positions) => {
      const saved = await apiClient.saveTilePositions(positions);
      set((s) => ({
        tilePositions: shareRecords(s.tilePositions, saved, (position) => position.activityId),
        tilePositionsFetchedAt: Date.now(),
      }));
      return saved;
    },

    addTrackedTimeToActivity: (activityId, seconds) => {
      set((s) => ({
        activities: s.activities.map((activity) =>
          activity.id === activityId
            ? {
                ...activity,
                todayTrackedTime: addSecondsToTrackedTime(activity.todayTrackedTime, seconds),
              }
            : activity,
        ),
      }));
    },

    refreshAll: async () => {
      const results = await Promise.allSettled([
        get().fetchActivities(true),
        get().fetchAreas(true),
      ]);
      set(emptyTimelineAnswers());
      const failure = results.find((result) => result.status === "rejected");
      if (failure) throw failure.reason;
    },

    // Answers stay on screen; only their times go, so the next fetch asks the backend.
    invalidateDateCache: () => {
      set({ dateDataFetchedAt: {}, timeEntriesFetchedAt: {}, statisticsFetchedAt: {} });
    },

    clearCache: () => {
      forgetFetchesUnderWay();
      set(initialDataState());
    },
  };
});
