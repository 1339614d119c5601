import { useEffect } from "react";
import { useShallow } from "zustand/react/shallow";
import type { LocalDate, TimeEntry } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { historyRequests } from "./requestLimiter";

export interface DayLists {
  /** Each requested day's entries, or undefined until its first answer. */
  lists: readonly (readonly TimeEntry[] | undefined)[];
  /** Whether each requested day is being fetched now. */
  loading: readonly boolean[];
}

/**
 * The entries of several days from the store, asked for (not forced) whenever the days, today's
 * date or the first day's fetched state change; a few requests at a time.
 */
export function useDayLists(days: readonly LocalDate[], today: LocalDate): DayLists {
  const lists = useDataStore(
    useShallow((state) => days.map((day) => state.timeEntriesByDate[day])),
  );
  const loading = useDataStore(
    useShallow((state) => days.map((day) => state.isLoadingTimeEntries[day] === true)),
  );
  const first = days[0];
  const firstFetched = useDataStore((state) =>
    first === undefined ? false : state.timeEntriesFetchedAt[first] !== undefined,
  );
  const key = days.join(",");

  useEffect(() => {
    if (key === "") return;
    const batch = historyRequests.batch();
    const store = useDataStore.getState();
    for (const day of key.split(",")) {
      batch
        .run(() => store.fetchTimeEntriesByDate(day))
        .catch((error: unknown) => {
          console.error("Error fetching time entries:", error);
        });
    }
    return () => {
      batch.cancel();
    };
  }, [key, today, firstFetched]);

  return { lists, loading };
}
