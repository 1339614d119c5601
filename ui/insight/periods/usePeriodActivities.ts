import { useEffect, useState } from "react";
import { apiClient } from "../../core/api/apiClient";
import { isSessionExpiredError } from "../../core/api/errors";
import type { Activity, LocalDate } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import type { PeriodPageKind } from "./periodViewRules";

export interface PeriodActivities {
  activities: Activity[] | null;
  loading: boolean;
  error: string | null;
}

const FAILED = "Failed to load activities";

function logFailure(failure: unknown): boolean {
  if (isSessionExpiredError(failure)) return false;
  console.error("Error fetching activities:", failure);
  return true;
}

const NONE: Activity[] = [];

/**
 * The daily page reads the store (its five-minute reuse applies) and shows the store's answer
 * and loading mark for the day.
 */
function useDailyActivities(date: LocalDate, enabled: boolean): PeriodActivities {
  const activities = useDataStore((s) => s.activitiesByDate[date] ?? null);
  const loading = useDataStore((s) => s.isLoadingDateData[`date-${date}`] === true);
  const [failedFor, setFailedFor] = useState<LocalDate | null>(null);

  useEffect(() => {
    if (!enabled) return;
    let current = true;
    useDataStore
      .getState()
      .fetchActivitiesByDate(date)
      .then(() => {
        if (current) setFailedFor(null);
      })
      .catch((failure: unknown) => {
        if (current && logFailure(failure)) setFailedFor(date);
      });
    return () => {
      current = false;
    };
  }, [date, enabled]);

  return { activities, loading, error: failedFor === date && !loading ? FAILED : null };
}

interface Answer {
  key: string;
  activities: Activity[] | null;
  failed: boolean;
}

/**
 * The weekly and monthly pages ask the backend directly, once per selected day, and keep the
 * answer to themselves.
 */
function useDirectActivities(
  kind: "weekly" | "monthly",
  date: LocalDate,
  weekStartDay: number,
  enabled: boolean,
): PeriodActivities {
  const key = `${kind}|${date}|${String(weekStartDay)}`;
  const [answer, setAnswer] = useState<Answer>({ key: "", activities: null, failed: false });

  useEffect(() => {
    if (!enabled) return;
    let current = true;
    const request =
      kind === "weekly"
        ? apiClient.getActivitiesByWeek(date, weekStartDay)
        : apiClient.getActivitiesByMonth(date);
    request
      .then((activities) => {
        if (current) setAnswer({ key, activities, failed: false });
      })
      .catch((failure: unknown) => {
        if (current) setAnswer({ key, activities: null, failed: logFailure(failure) });
      });
    return () => {
      current = false;
    };
  }, [key, kind, date, weekStartDay, enabled]);

  const loaded = answer.key === key;
  return {
    activities: loaded ? (answer.activities ?? NONE) : null,
    loading: enabled && !loaded,
    error: loaded && answer.failed ? FAILED : null,
  };
}

/** The activities of the selected period with their goals for it. */
export function usePeriodActivities(
  kind: PeriodPageKind,
  date: LocalDate,
  weekStartDay: number,
): PeriodActivities {
  const daily = useDailyActivities(date, kind === "daily");
  const direct = useDirectActivities(
    kind === "monthly" ? "monthly" : "weekly",
    date,
    weekStartDay,
    kind !== "daily",
  );
  return kind === "daily" ? daily : direct;
}
