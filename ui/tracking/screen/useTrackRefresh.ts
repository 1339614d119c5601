import { useEffect, useRef, useState } from "react";
import { toLocalDate } from "../../core/locale/localDate";
import type { LocalDate, TimeEntry } from "../../core/records";

/** How often the calendar date is compared with the one last seen. */
const DATE_CHECK_MS = 60_000;

interface TrackRefreshOptions {
  currentEntry: TimeEntry | null;
  refetchActivities: (silent?: boolean, force?: boolean) => Promise<void>;
  refreshCurrentTracking: () => Promise<void>;
}

const logRefreshFailure = (error: unknown) => {
  console.error("Failed to refresh tracking state:", error);
};

/**
 * Keeps the screen current: a new calendar day and a return to the window reload the
 * activities and the running entry; a stop (here or elsewhere) reloads the activities. Returns
 * today's local date. The date is checked only while the page is visible: a hidden window
 * wakes no timer, and the check runs again as soon as it is shown.
 */
export function useTrackRefresh({
  currentEntry,
  refetchActivities,
  refreshCurrentTracking,
}: TrackRefreshOptions): LocalDate {
  const [today, setToday] = useState(() => toLocalDate(Date.now()));
  const lastSeen = useRef(today);
  const actions = useRef({ refetchActivities, refreshCurrentTracking });
  useEffect(() => {
    actions.current = { refetchActivities, refreshCurrentTracking };
  }, [refetchActivities, refreshCurrentTracking]);

  useEffect(() => {
    let timer: ReturnType<typeof setInterval> | null = null;
    const check = () => {
      const now = toLocalDate(Date.now());
      if (now === lastSeen.current) return;
      lastSeen.current = now;
      setToday(now);
      void actions.current.refetchActivities(true, false);
      actions.current.refreshCurrentTracking().catch(logRefreshFailure);
    };
    const follow = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
      if (document.visibilityState === "hidden") return;
      check();
      timer = setInterval(check, DATE_CHECK_MS);
    };
    const onFocus = () => {
      void actions.current.refetchActivities(true, false);
      actions.current.refreshCurrentTracking().catch(logRefreshFailure);
    };
    follow();
    document.addEventListener("visibilitychange", follow);
    window.addEventListener("focus", onFocus);
    return () => {
      if (timer !== null) clearInterval(timer);
      document.removeEventListener("visibilitychange", follow);
      window.removeEventListener("focus", onFocus);
    };
  }, []);

  // Tracking stopped, here or elsewhere: the store's totals are reloaded at once, forced.
  const hadEntry = useRef(currentEntry !== null);
  useEffect(() => {
    const hasEntry = currentEntry !== null;
    if (hadEntry.current && !hasEntry) void actions.current.refetchActivities(true, true);
    hadEntry.current = hasEntry;
  }, [currentEntry]);

  return today;
}
