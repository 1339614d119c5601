import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { apiClient } from "../api/apiClient";
import { isSessionExpiredError } from "../api/errors";
import { failureText } from "../api/failures";
import type { IncomingLiveMessage } from "../live/liveMessages";
import { useLiveChannel } from "../live/useLiveChannel";
import { toLocalDate } from "../locale/localDate";
import { useAuth } from "../session/useAuth";
import { useDataStore } from "../store/dataStore";
import { sameRunningEntry } from "./sameRunningEntry";
import { TimeTrackingContext, type TimeTrackingContextValue } from "./trackingContext";
import { trackingMessageOutcome } from "./trackingMessages";
import { initialTrackingState, signedOutTrackingState, type TrackingState } from "./trackingState";

export const POLL_INTERVAL_MS = 15_000;
/** A start or switch reads the running entry again this long after its answer. */
export const REFETCH_DELAY_MS = 500;

const ignore = () => undefined;
const nothing = () => undefined;

/** Loads the catalogue when the store holds none; the store sends nothing without a token. */
function keepActivitiesPresent(): void {
  const store = useDataStore.getState();
  if (store.activities.length === 0) store.fetchActivities().catch(ignore);
}

/** The one owner of the running entry: loads it, changes it, and follows the live channel. */
export function TimeTrackingProvider({ children }: { children: ReactNode }) {
  const { isAuthenticated } = useAuth();
  const [state, setState] = useState<TrackingState>(
    isAuthenticated ? initialTrackingState : signedOutTrackingState,
  );
  // A change of the signed-in flag resets the state in the same render.
  const [stateFor, setStateFor] = useState(isAuthenticated);
  if (stateFor !== isAuthenticated) {
    setStateFor(isAuthenticated);
    setState(isAuthenticated ? initialTrackingState : signedOutTrackingState);
  }
  // Counts sign-ins and sign-outs, so that answers meant for an earlier session are dropped.
  const session = useRef(0);
  const refetchTimers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    session.current += 1;
    const generation = session.current;
    if (!isAuthenticated) return;
    apiClient.getCurrentTracking().then(
      (entry) => {
        if (session.current !== generation) return;
        setState((current) => ({ ...current, currentEntry: entry, isLoading: false }));
      },
      () => {
        if (session.current !== generation) return;
        // A backend that cannot be reached shows as nothing running, not as an error.
        console.warn("TimeTracking: Failed to load current tracking (backend may not be running)");
        setState((current) => ({ ...current, currentEntry: null, isLoading: false }));
      },
    );
  }, [isAuthenticated]);

  useEffect(() => {
    const timers = refetchTimers.current;
    return () => {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    };
  }, []);

  const onMessage = useCallback((message: IncomingLiveMessage) => {
    const result = trackingMessageOutcome(message);
    if (!result.known) {
      console.warn("TimeTracking: Unknown WebSocket message type", message);
      return;
    }
    const store = useDataStore.getState();
    for (const credit of result.credits) {
      store.addTrackedTimeToActivity(credit.activityId, credit.seconds);
    }
    if (result.update) setState(result.update);
    if (result.reload) {
      store.invalidateDateCache();
      store.fetchActivities(true).catch(ignore);
    }
  }, []);

  const { isConnected } = useLiveChannel({
    onMessage,
    onConnect: nothing,
    onDisconnect: nothing,
    onError: nothing,
    enabled: isAuthenticated,
  });

  const isRunning = isAuthenticated && state.currentEntry?.is_active === true;
  // The poll rests while the window is hidden: coming back reads the running entry anyway.
  useEffect(() => {
    if (!isRunning) return;
    const generation = session.current;
    const poll = () => {
      apiClient.getCurrentTracking().then((entry) => {
        if (session.current !== generation) return;
        // An unchanged answer keeps the same state object, so nothing redraws.
        setState((current) =>
          sameRunningEntry(current.currentEntry, entry)
            ? current
            : { ...current, currentEntry: entry },
        );
      }, ignore);
    };
    let timer: ReturnType<typeof setInterval> | null = null;
    const follow = () => {
      if (timer !== null) clearInterval(timer);
      timer = document.visibilityState === "hidden" ? null : setInterval(poll, POLL_INTERVAL_MS);
    };
    follow();
    document.addEventListener("visibilitychange", follow);
    return () => {
      document.removeEventListener("visibilitychange", follow);
      if (timer !== null) clearInterval(timer);
    };
  }, [isRunning]);

  useEffect(() => {
    keepActivitiesPresent();
  }, []);

  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState !== "visible") return;
      keepActivitiesPresent();
      if (!isAuthenticated) return;
      const generation = session.current;
      useDataStore.getState().fetchTimeEntriesByDate(toLocalDate(Date.now()), true).catch(ignore);
      apiClient.getCurrentTracking().then((entry) => {
        if (session.current !== generation) return;
        setState((current) => ({ ...current, currentEntry: entry, error: null }));
      }, ignore);
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [isAuthenticated]);

  /** Records a failed command; a session that ended is left to the sign-in screen. */
  const fail = useCallback((error: unknown, fallback: string, endsBusy: boolean): void => {
    if (isSessionExpiredError(error)) return;
    const message = failureText(error, fallback);
    setState((current) => ({
      ...current,
      error: message,
      ...(endsBusy && { isLoading: false }),
    }));
    throw error;
  }, []);

  const refetchSoon = useCallback(() => {
    const generation = session.current;
    const timer = setTimeout(() => {
      refetchTimers.current.delete(timer);
      apiClient.getCurrentTracking().then((entry) => {
        if (session.current !== generation) return;
        setState((current) => ({ ...current, currentEntry: entry }));
      }, ignore);
    }, REFETCH_DELAY_MS);
    refetchTimers.current.add(timer);
  }, []);

  const beginCommand = useCallback(() => {
    setState((current) => ({ ...current, isLoading: true, error: null }));
  }, []);

  const startTracking = useCallback(
    async (activityId: number) => {
      beginCommand();
      try {
        const entry = await apiClient.startTracking(activityId);
        setState((current) => ({ ...current, currentEntry: entry, isLoading: false }));
        refetchSoon();
      } catch (error) {
        fail(error, "Failed to start tracking", true);
      }
    },
    [beginCommand, fail, refetchSoon],
  );

  const switchTracking = useCallback(
    async (activityId: number) => {
      beginCommand();
      try {
        const result = await apiClient.switchTracking(activityId);
        setState((current) => ({ ...current, currentEntry: result.new_entry, isLoading: false }));
        refetchSoon();
      } catch (error) {
        fail(error, "Failed to switch tracking", true);
      }
    },
    [beginCommand, fail, refetchSoon],
  );

  const stopTracking = useCallback(async () => {
    beginCommand();
    try {
      await apiClient.stopTracking();
      setState((current) => ({ ...current, currentEntry: null, isLoading: false }));
    } catch (error) {
      fail(error, "Failed to stop tracking", true);
    }
  }, [beginCommand, fail]);

  const deleteTimeEntry = useCallback(
    async (entryId: number) => {
      try {
        await apiClient.deleteTimeEntry(entryId);
        setState((current) =>
          current.currentEntry?.id === entryId
            ? { ...current, currentEntry: null, error: null }
            : current,
        );
      } catch (error) {
        fail(error, "Failed to delete time entry", false);
      }
    },
    [fail],
  );

  const refreshCurrentTracking = useCallback(async () => {
    try {
      const entry = await apiClient.getCurrentTracking();
      setState((current) => ({ ...current, currentEntry: entry, error: null }));
    } catch (error) {
      fail(error, "Failed to refresh tracking state", false);
    }
  }, [fail]);

  const clearError = useCallback(() => {
    setState((current) => ({ ...current, error: null }));
  }, []);

  const value = useMemo<TimeTrackingContextValue>(
    () => ({
      ...state,
      isWebSocketConnected: isConnected,
      startTracking,
      switchTracking,
      stopTracking,
      deleteTimeEntry,
      refreshCurrentTracking,
      clearError,
      refreshNotification: nothing,
    }),
    [
      state,
      isConnected,
      startTracking,
      switchTracking,
      stopTracking,
      deleteTimeEntry,
      refreshCurrentTracking,
      clearError,
    ],
  );

  return <TimeTrackingContext value={value}>{children}</TimeTrackingContext>;
}
