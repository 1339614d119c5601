import { useEffect, useState } from "react";
import { isSessionExpiredError } from "../../core/api/errors";
import type { StatisticsQuery, StatisticsReport } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { statisticsKey } from "../../core/store/statisticsKey";

export interface StatisticsReportState {
  report: StatisticsReport | null;
  loading: boolean;
  error: string | null;
}

/**
 * The store's answer for a query, asked for again whenever the query changes or its cache time
 * goes (any change of the timeline clears it), so a dropped answer is fetched anew. A null
 * query (a custom range without both ends) asks nothing.
 */
export function useStatisticsReport(query: StatisticsQuery | null): StatisticsReportState {
  const key = query ? statisticsKey(query) : null;
  const report = useDataStore((s) => (key ? (s.statisticsCache[key] ?? null) : null));
  const loading = useDataStore((s) => (key ? s.isLoadingStatistics[key] === true : false));
  const fetchedAt = useDataStore((s) => (key ? (s.statisticsFetchedAt[key] ?? null) : null));
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!query) return;
    let current = true;
    useDataStore
      .getState()
      .fetchStatistics(query)
      .then(() => {
        if (current) setError(null);
      })
      .catch((failure: unknown) => {
        if (isSessionExpiredError(failure)) return;
        console.error("Error fetching statistics:", failure);
        if (current) setError("Failed to load statistics");
      });
    return () => {
      current = false;
    };
    // The query object is rebuilt on every draw; its key says everything it holds.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the key stands for the query
  }, [key, fetchedAt]);

  return { report, loading, error };
}
