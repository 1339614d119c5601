import { useCallback, useEffect, useState } from "react";
import type { IncomingLiveMessage } from "../../core/live/liveMessages";
import { useLiveChannel } from "../../core/live/useLiveChannel";
import type { LocalDate, TimeEntry } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { dayBounds } from "./displayEntries";
import { applyLiveMessage } from "./entryPatches";
import { shareEntries } from "./shareEntries";

/** The day timeline's own copy of a day's entries; `day` is null until one has loaded. */
interface LocalList {
  day: LocalDate | null;
  entries: readonly TimeEntry[];
  /** The store's list it was last taken from. */
  from: readonly TimeEntry[] | null;
}

export type EntriesPatch = (entries: readonly TimeEntry[]) => readonly TimeEntry[];

export interface DayEntries {
  /** The list shown; it belongs to `day` unless `loading`. */
  entries: readonly TimeEntry[];
  loading: boolean;
  /** Changes the list of `day` as a function of its latest value (nothing once another day shows). */
  patch: (day: LocalDate, change: EntriesPatch) => void;
}

const store = () => useDataStore.getState();

/**
 * The entries of the selected day: taken from the store whenever it holds a fetched list for
 * the day, patched at once by live messages over a connection of the view's own, and by the
 * answers to edits. `active` is false while another mode is shown (nothing is fetched then).
 */
export function useDayEntries(day: LocalDate, active: boolean): DayEntries {
  const stored = useDataStore((state) => state.timeEntriesByDate[day]);
  const fetched = useDataStore((state) => state.timeEntriesFetchedAt[day] !== undefined);

  const [local, setLocal] = useState<LocalList>(() =>
    stored ? { day, entries: stored, from: stored } : { day: null, entries: [], from: null },
  );
  // A fetched list for the day becomes the local one (unchanged records kept, so rows stay). A
  // new day shows what the store holds at once, even stale: its refetch then follows silently.
  if (stored && (local.day !== day || (fetched && local.from !== stored))) {
    const entries = local.day === day ? shareEntries(local.entries, stored) : stored;
    setLocal({ day, entries, from: stored });
  }

  // A new day, or the day's answer made stale by a change of the timeline: ask the store, which
  // answers from its copy while that is fresh.
  useEffect(() => {
    if (!active) return;
    store()
      .fetchTimeEntriesByDate(day)
      .catch((error: unknown) => {
        console.error("Error fetching time entries:", error);
      });
  }, [day, fetched, active]);

  // Coming back to the window: the day anew, whatever the store holds.
  useEffect(() => {
    if (!active) return;
    const onVisibility = () => {
      if (document.visibilityState !== "visible") return;
      store()
        .fetchTimeEntriesByDate(day, true)
        .catch((error: unknown) => {
          console.error("Error refreshing time entries:", error);
        });
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [day, active]);

  const onMessage = useCallback((message: IncomingLiveMessage) => {
    setLocal((current) => {
      if (current.day === null) return current;
      const entries = applyLiveMessage(
        current.entries,
        message,
        dayBounds(current.day),
        Date.now(),
      );
      return entries === current.entries ? current : { ...current, entries };
    });
  }, []);
  useLiveChannel({ onMessage });

  const patch = useCallback((forDay: LocalDate, change: EntriesPatch) => {
    setLocal((current) =>
      current.day === forDay ? { ...current, entries: change(current.entries) } : current,
    );
  }, []);

  const loading = local.day !== day;
  return { entries: loading ? [] : local.entries, loading, patch };
}
