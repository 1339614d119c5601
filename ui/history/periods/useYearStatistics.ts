import { useEffect, useMemo, useState } from "react";
import { useShallow } from "zustand/react/shallow";
import type { StatisticsQuery, StatisticsReport } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { statisticsKey } from "../../core/store/statisticsKey";
import { historyRequests } from "./requestLimiter";

export interface YearReports {
  reports: readonly (StatisticsReport | undefined)[];
  /** Whether each period's request has ended (answered or failed): without an answer, it has none. */
  settled: readonly boolean[];
}

/**
 * Statistics by activity for each period of the year's list, through the store (not forced), a
 * few requests at a time. Asked for when the periods change, and when the first period's answer
 * is missing or stale (a change of the timeline makes every answer stale).
 */
export function useYearStatistics(queries: readonly StatisticsQuery[]): YearReports {
  const keys = useMemo(() => queries.map(statisticsKey), [queries]);
  const reports = useDataStore(
    useShallow((state) => keys.map((key) => state.statisticsCache[key])),
  );
  const [ended, setEnded] = useState<ReadonlySet<string>>(() => new Set());
  const first = keys[0];
  const firstFresh = useDataStore((state) =>
    first === undefined
      ? false
      : state.statisticsCache[first] !== undefined &&
        state.statisticsFetchedAt[first] !== undefined,
  );

  useEffect(() => {
    const batch = historyRequests.batch();
    const store = useDataStore.getState();
    const end = (key: string) => {
      setEnded((current) => (current.has(key) ? current : new Set(current).add(key)));
    };
    for (const query of queries) {
      batch
        .run(() => store.fetchStatistics(query))
        .then(
          (answer) => {
            if (answer !== undefined) end(statisticsKey(query));
          },
          (error: unknown) => {
            console.error("Error fetching statistics:", error);
            end(statisticsKey(query));
          },
        );
    }
    return () => {
      batch.cancel();
    };
  }, [queries, firstFresh]);

  const settled = useMemo(() => keys.map((key) => ended.has(key)), [keys, ended]);
  return { reports, settled };
}
