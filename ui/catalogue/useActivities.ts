import { useCallback, useEffect, useMemo, useRef } from "react";
import { useToast } from "../core/frame/toast/useToast";
import type { Activity, ActivityFields, ActivityReorderResult } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";
import { useDataStore } from "../core/store/dataStore";
import { errorBodyOf, failureText, hasFieldErrors, isReportable } from "../core/api/failures";

/** Coming back to the window after longer than this reloads the catalogue. */
export const VISIBILITY_REFETCH_MS = 5_000;

export interface ActivitiesApi {
  activities: Activity[];
  loadingActivities: boolean;
  addActivity: (payload: ActivityFields) => Promise<Activity>;
  updateActivity: (id: number, payload: Partial<ActivityFields>) => Promise<Activity>;
  /** With `force` the activity's time entries go too. */
  deleteActivity: (id: number, force?: boolean) => Promise<void>;
  reorderActivity: (
    id: number,
    newParentId: number | null,
    newIndex: number,
  ) => Promise<ActivityReorderResult>;
  /** Failures go to the console only. */
  refetchActivities: (silent?: boolean, force?: boolean) => Promise<void>;
}

const store = () => useDataStore.getState();

/** The activity catalogue, and every change of it with its notice. */
export function useActivities(): ActivitiesApi {
  const activities = useDataStore((state) => state.activities);
  const loadingActivities = useDataStore((state) => state.isLoadingActivities);
  const { showToast } = useToast();
  const lastRefetchAt = useRef(0);

  const reportFailure = useCallback(
    (error: unknown, fallback: string) => {
      if (isReportable(error)) showToast(failureText(error, fallback), "error");
    },
    [showToast],
  );

  // Every refetch is quiet about failures; callers still say whether theirs may be seen.
  // eslint-disable-next-line @typescript-eslint/no-unused-vars -- the flag changes nothing here
  const refetchActivities = useCallback(async (_silent = true, force = false) => {
    if (!TokenStorage.getAccessToken()) return;
    lastRefetchAt.current = Date.now();
    try {
      await store().fetchActivities(force);
    } catch (error) {
      console.error("Failed to refetch activities:", error);
    }
  }, []);

  useEffect(() => {
    if (!TokenStorage.getAccessToken()) return;
    store()
      .fetchActivities()
      .catch((error: unknown) => {
        reportFailure(error, "Failed to load activities");
      });
  }, [reportFailure]);

  useEffect(() => {
    const onVisibilityChange = () => {
      if (document.visibilityState !== "visible" || !TokenStorage.getAccessToken()) return;
      const lastSync = Math.max(lastRefetchAt.current, store().lastSyncAt);
      if (Date.now() - lastSync > VISIBILITY_REFETCH_MS) void refetchActivities(false, false);
    };
    document.addEventListener("visibilitychange", onVisibilityChange);
    return () => {
      document.removeEventListener("visibilitychange", onVisibilityChange);
    };
  }, [refetchActivities]);

  const addActivity = useCallback(
    async (payload: ActivityFields) => {
      try {
        const created = await store().addActivity(payload);
        showToast("Activity created", "success");
        return created;
      } catch (error) {
        // Field messages go beside the editor's fields instead.
        if (!hasFieldErrors(error)) reportFailure(error, "Failed to create activity");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  const updateActivity = useCallback(
    async (id: number, payload: Partial<ActivityFields>) => {
      try {
        const updated = await store().updateActivity(id, payload);
        showToast("Activity updated", "success");
        return updated;
      } catch (error) {
        if (!hasFieldErrors(error)) reportFailure(error, "Failed to update activity");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  const deleteActivity = useCallback(
    async (id: number, force = false) => {
      try {
        await store().deleteActivity(id, force);
        showToast("Activity deleted", "success");
      } catch (error) {
        // An activity with time entries is a question for the screen, not a failure.
        const asksFirst = errorBodyOf(error)?.time_entry_count !== undefined;
        if (!asksFirst) reportFailure(error, "Failed to delete activity");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  const reorderActivity = useCallback(
    async (id: number, newParentId: number | null, newIndex: number) => {
      try {
        const result = await store().reorderActivity(id, newParentId, newIndex);
        if (result.rebalanced) showToast("Activity reordered (rebalanced)", "success");
        return result;
      } catch (error) {
        reportFailure(error, "Failed to reorder activity");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  return useMemo(
    () => ({
      activities,
      loadingActivities,
      addActivity,
      updateActivity,
      deleteActivity,
      reorderActivity,
      refetchActivities,
    }),
    [
      activities,
      loadingActivities,
      addActivity,
      updateActivity,
      deleteActivity,
      reorderActivity,
      refetchActivities,
    ],
  );
}
