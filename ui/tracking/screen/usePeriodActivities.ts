import { useEffect, useMemo, useRef, useState } from "react";
import { parseLocalDate } from "../../core/locale/localDate";
import { periodDays } from "../../core/locale/periods";
import { weekStartDay } from "../../core/locale/weekStart";
import type { Activity, LocalDate } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { periodSeconds, withPeriodTotals } from "../rules/periodTotals";
import type { TimePeriod } from "../rules/preferences";
import { elapsedTodaySeconds } from "../../core/tracking/timeRules";
import type { RunningActivity } from "./runningActivity";
import { useStableRecords } from "./useStableRecords";

interface PeriodRequest {
  period: TimePeriod;
  today: LocalDate;
  activities: readonly Activity[];
}

interface PeriodAnswer {
  request: PeriodRequest;
  /** Seconds per activity id; null when no answer has come yet. */
  totals: ReadonlyMap<number, number> | null;
}

const NO_TOTALS: ReadonlyMap<number, number> = new Map();

/**
 * The activities as the views draw them: as the store holds them for the day; for a week,
 * month or year with the period's totals and goals. The totals are asked for again whenever
 * the period or the activity list changes.
 */
export function usePeriodActivities(
  activities: Activity[],
  period: TimePeriod,
  today: LocalDate,
  running: RunningActivity | null,
): { activities: Activity[]; loading: boolean } {
  const request = useMemo<PeriodRequest>(
    () => ({ period, today, activities }),
    [period, today, activities],
  );
  const [answer, setAnswer] = useState<PeriodAnswer | null>(null);
  const runningRef = useRef(running);
  useEffect(() => {
    runningRef.current = running;
  }, [running]);

  useEffect(() => {
    if (request.period === "day") return;
    let current = true;
    useDataStore
      .getState()
      .fetchStatistics(
        { groupBy: "activity", periodType: request.period, date: request.today },
        true,
      )
      .then(
        (report) => {
          if (!current) return;
          // The answer counts the run so far; the running tile adds it back as it ticks.
          const run = runningRef.current;
          const runSoFar = run && {
            activityId: run.activityId,
            seconds: elapsedTodaySeconds(run.start, Date.now()),
          };
          setAnswer({ request, totals: periodSeconds(report?.items ?? [], runSoFar) });
        },
        (error: unknown) => {
          if (!current) return;
          console.error("Failed to fetch period stats:", error);
          // The previous totals stay.
          setAnswer((previous) => ({ request, totals: previous?.totals ?? null }));
        },
      );
    return () => {
      current = false;
    };
  }, [request]);

  const days = useMemo(
    () =>
      periodDays(
        parseLocalDate(today) ?? new Date(),
        period === "day" ? "day" : period,
        weekStartDay(),
      ),
    [period, today],
  );
  const totals = answer?.totals ?? NO_TOTALS;
  const prepared = useMemo(
    () => (period === "day" ? activities : withPeriodTotals(activities, totals, days)),
    [period, activities, totals, days],
  );
  return {
    activities: useStableRecords(prepared),
    loading: period !== "day" && answer?.request !== request,
  };
}
