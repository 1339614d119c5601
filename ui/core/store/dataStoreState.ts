import type {
  Activity,
  Area,
  LocalDate,
  StatisticsReport,
  TilePosition,
  TimeEntry,
} from "../records";

/** How long an answer is reused before the next fetch goes to the backend again. */
export const FRESHNESS_MS = 300_000;

type Millis = number;

export interface DataStoreState {
  activities: Activity[];
  areas: Area[];
  tilePositions: TilePosition[];
  activitiesByDate: Record<LocalDate, Activity[]>;
  activitiesByWeek: Record<LocalDate, Activity[]>;
  activitiesByMonth: Record<LocalDate, Activity[]>;
  timeEntriesByDate: Record<LocalDate, TimeEntry[]>;
  statisticsCache: Record<string, StatisticsReport>;
  isLoadingActivities: boolean;
  isLoadingAreas: boolean;
  isLoadingTilePositions: boolean;
  /** Keys "date-", "week-" or "month-" followed by the date. */
  isLoadingDateData: Record<string, boolean>;
  isLoadingTimeEntries: Record<LocalDate, boolean>;
  isLoadingStatistics: Record<string, boolean>;
  activitiesFetchedAt: Millis | null;
  areasFetchedAt: Millis | null;
  tilePositionsFetchedAt: Millis | null;
  dateDataFetchedAt: Record<string, Millis>;
  timeEntriesFetchedAt: Record<LocalDate, Millis>;
  statisticsFetchedAt: Record<string, Millis>;
  lastSyncAt: Millis;
}

export function initialDataState(): DataStoreState {
  return {
    activities: [],
    areas: [],
    tilePositions: [],
    activitiesByDate: {},
    activitiesByWeek: {},
    activitiesByMonth: {},
    timeEntriesByDate: {},
    statisticsCache: {},
    isLoadingActivities: false,
    isLoadingAreas: false,
    isLoadingTilePositions: false,
    isLoadingDateData: {},
    isLoadingTimeEntries: {},
    isLoadingStatistics: {},
    activitiesFetchedAt: null,
    areasFetchedAt: null,
    tilePositionsFetchedAt: null,
    dateDataFetchedAt: {},
    timeEntriesFetchedAt: {},
    statisticsFetchedAt: {},
    lastSyncAt: 0,
  };
}
