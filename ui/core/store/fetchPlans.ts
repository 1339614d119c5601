import { apiClient } from "../api/apiClient";
import { isSessionExpiredError } from "../api/errors";
import { weekStartDay } from "../locale/weekStart";
import type {
  Activity,
  LocalDate,
  StatisticsQuery,
  StatisticsReport,
  TilePosition,
  TimeEntry,
} from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { FRESHNESS_MS, type DataStoreState } from "./dataStoreState";
import { shareRecords } from "./shareRecords";
import { statisticsKey } from "./statisticsKey";

type Millis = number;

// Every fetch action of the store has the same shape (token check, sharing of a fetch under way,
// five-minute reuse, loading mark, quiet end of session); a plan says how one item is kept.

type Patch = (state: DataStoreState) => Partial<DataStoreState>;

/** How one fetch action reads, marks and stores its item. */
export interface FetchPlan<T> {
  stored(state: DataStoreState): T | undefined;
  /** When the stored answer was fetched, or null when it does not count as cached. */
  cachedAt(state: DataStoreState): Millis | null;
  loading(state: DataStoreState): boolean;
  markLoading(loading: boolean): Patch;
  save(value: T, now: Millis): Patch;
  load(): Promise<T>;
  /** What callers get when there is nothing (no answer, or the session has just ended). */
  empty: T;
}

export type SetState = (patch: Patch | Partial<DataStoreState>) => void;

// Bumped when the store is emptied, so that an answer still under way for the previous account
// is dropped instead of landing in the emptied store.
let generation = 0;

export function forgetFetchesUnderWay(): void {
  generation += 1;
}

export async function runFetch<T>(
  get: () => DataStoreState,
  set: SetState,
  plan: FetchPlan<T>,
  force: boolean,
): Promise<T> {
  const state = get();
  const stored = plan.stored(state) ?? plan.empty;
  if (!TokenStorage.getAccessToken()) return stored;
  // The second caller gets what is there now instead of waiting for the first.
  if (plan.loading(state)) return stored;
  const cachedAt = plan.cachedAt(state);
  if (!force && cachedAt !== null && Date.now() - cachedAt < FRESHNESS_MS) return stored;

  const startedIn = generation;
  set(plan.markLoading(true));
  try {
    const value = await plan.load();
    if (startedIn !== generation) return plan.empty;
    set(plan.save(value, Date.now()));
    return value;
  } catch (error) {
    if (startedIn === generation) set(plan.markLoading(false));
    if (isSessionExpiredError(error)) return plan.empty;
    throw error;
  }
}

type ListKey = "activities" | "areas";

/** The catalogue and the areas: an empty list never counts as cached. */
function listPlan<K extends ListKey>(
  key: K,
  loadingKey: "isLoadingActivities" | "isLoadingAreas",
  fetchedAtKey: "activitiesFetchedAt" | "areasFetchedAt",
  load: () => Promise<DataStoreState[K]>,
): FetchPlan<DataStoreState[K]> {
  return {
    stored: (s) => s[key],
    cachedAt: (s) => (s[key].length > 0 ? s[fetchedAtKey] : null),
    loading: (s) => s[loadingKey],
    markLoading: (loading) => () => ({ [loadingKey]: loading }),
    // Records that did not change keep their objects, so a refetch redraws only what changed.
    save: (value, now) => (s) => ({
      [key]: shareRecords(s[key] as { id: number }[], value, (record) => record.id),
      [fetchedAtKey]: now,
      [loadingKey]: false,
      lastSyncAt: now,
    }),
    load,
    empty: [] as DataStoreState[K],
  };
}

export const activitiesPlan = () =>
  listPlan("activities", "isLoadingActivities", "activitiesFetchedAt", () =>
    apiClient.listActivities(),
  );

export const areasPlan = () =>
  listPlan("areas", "isLoadingAreas", "areasFetchedAt", () => apiClient.listAreas());

/** Unlike the catalogue, an empty layout counts as cached. */
export function tilePositionsPlan(): FetchPlan<TilePosition[]> {
  return {
    stored: (s) => s.tilePositions,
    cachedAt: (s) => s.tilePositionsFetchedAt,
    loading: (s) => s.isLoadingTilePositions,
    markLoading: (loading) => () => ({ isLoadingTilePositions: loading }),
    save: (value, now) => (s) => ({
      tilePositions: shareRecords(s.tilePositions, value, (position) => position.activityId),
      tilePositionsFetchedAt: now,
      isLoadingTilePositions: false,
    }),
    load: () => apiClient.getTilePositions(),
    empty: [],
  };
}

type AnswerMap = "activitiesByDate" | "activitiesByWeek" | "activitiesByMonth";

/** Per-period activity answers; an empty answer is cached like any other. */
function periodPlan(
  map: AnswerMap,
  prefix: "date-" | "week-" | "month-",
  date: LocalDate,
  load: () => Promise<Activity[]>,
): FetchPlan<Activity[]> {
  const key = prefix + date;
  return {
    stored: (s) => s[map][date],
    cachedAt: (s) => (s[map][date] === undefined ? null : (s.dateDataFetchedAt[key] ?? null)),
    loading: (s) => s.isLoadingDateData[key] === true,
    markLoading: (loading) => (s) => ({
      isLoadingDateData: { ...s.isLoadingDateData, [key]: loading },
    }),
    save: (value, now) => (s) => ({
      [map]: { ...s[map], [date]: value },
      dateDataFetchedAt: { ...s.dateDataFetchedAt, [key]: now },
      isLoadingDateData: { ...s.isLoadingDateData, [key]: false },
    }),
    load,
    empty: [],
  };
}

export const activitiesByDatePlan = (date: LocalDate) =>
  periodPlan("activitiesByDate", "date-", date, () => apiClient.getActivitiesByDate(date));

export const activitiesByWeekPlan = (date: LocalDate) =>
  periodPlan("activitiesByWeek", "week-", date, () =>
    apiClient.getActivitiesByWeek(date, weekStartDay()),
  );

export const activitiesByMonthPlan = (date: LocalDate) =>
  periodPlan("activitiesByMonth", "month-", date, () => apiClient.getActivitiesByMonth(date));

export function timeEntriesPlan(date: LocalDate): FetchPlan<TimeEntry[]> {
  return {
    stored: (s) => s.timeEntriesByDate[date],
    cachedAt: (s) =>
      s.timeEntriesByDate[date] === undefined ? null : (s.timeEntriesFetchedAt[date] ?? null),
    loading: (s) => s.isLoadingTimeEntries[date] === true,
    markLoading: (loading) => (s) => ({
      isLoadingTimeEntries: { ...s.isLoadingTimeEntries, [date]: loading },
    }),
    save: (value, now) => (s) => ({
      timeEntriesByDate: { ...s.timeEntriesByDate, [date]: value },
      timeEntriesFetchedAt: { ...s.timeEntriesFetchedAt, [date]: now },
      isLoadingTimeEntries: { ...s.isLoadingTimeEntries, [date]: false },
    }),
    load: () => apiClient.getTimeEntriesByDate(date),
    empty: [],
  };
}

export function statisticsPlan(query: StatisticsQuery): FetchPlan<StatisticsReport | null> {
  const key = statisticsKey(query);
  return {
    stored: (s) => s.statisticsCache[key],
    cachedAt: (s) =>
      s.statisticsCache[key] === undefined ? null : (s.statisticsFetchedAt[key] ?? null),
    loading: (s) => s.isLoadingStatistics[key] === true,
    markLoading: (loading) => (s) => ({
      isLoadingStatistics: { ...s.isLoadingStatistics, [key]: loading },
    }),
    save: (value, now) => (s) => {
      const loading = { ...s.isLoadingStatistics, [key]: false };
      if (value === null) return { isLoadingStatistics: loading };
      return {
        statisticsCache: { ...s.statisticsCache, [key]: value },
        statisticsFetchedAt: { ...s.statisticsFetchedAt, [key]: now },
        isLoadingStatistics: loading,
      };
    },
    load: () => apiClient.getStatistics(query),
    empty: null,
  };
}
