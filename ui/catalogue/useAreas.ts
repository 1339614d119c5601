import { useCallback, useEffect, useMemo } from "react";
import { useToast } from "../core/frame/toast/useToast";
import type { Area, AreaFields, AreaReorderResult } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";
import { useDataStore } from "../core/store/dataStore";
import { failureText, hasFieldErrors, isReportable } from "../core/api/failures";

export interface AreasApi {
  areas: Area[];
  loadingAreas: boolean;
  addArea: (payload: AreaFields) => Promise<Area>;
  updateArea: (id: number, payload: Partial<AreaFields>) => Promise<Area>;
  /** Never forced; a refusal is the caller's to show, without a notice. */
  deleteArea: (id: number) => Promise<void>;
  /** Moves the area at once; a refusal puts the old order back. */
  reorderArea: (id: number, newIndex: number) => Promise<AreaReorderResult>;
}

const store = () => useDataStore.getState();

/** The user's areas, and every change of them with its notice. */
export function useAreas(): AreasApi {
  const areas = useDataStore((state) => state.areas);
  const loadingAreas = useDataStore((state) => state.isLoadingAreas);
  const { showToast } = useToast();

  const reportFailure = useCallback(
    (error: unknown, fallback: string) => {
      if (isReportable(error)) showToast(failureText(error, fallback), "error");
    },
    [showToast],
  );

  useEffect(() => {
    if (!TokenStorage.getAccessToken()) return;
    store()
      .fetchAreas()
      .catch((error: unknown) => {
        reportFailure(error, "Failed to load areas");
      });
  }, [reportFailure]);

  const addArea = useCallback(
    async (payload: AreaFields) => {
      try {
        const created = await store().addArea(payload);
        showToast("Area created", "success");
        return created;
      } catch (error) {
        // Field messages go beside the form's fields instead.
        if (!hasFieldErrors(error)) reportFailure(error, "Failed to create area");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  const updateArea = useCallback(
    async (id: number, payload: Partial<AreaFields>) => {
      try {
        const updated = await store().updateArea(id, payload);
        showToast("Area updated", "success");
        return updated;
      } catch (error) {
        if (!hasFieldErrors(error)) reportFailure(error, "Failed to update area");
        throw error;
      }
    },
    [showToast, reportFailure],
  );

  const deleteArea = useCallback(
    async (id: number) => {
      await store().deleteArea(id);
      showToast("Area deleted", "success");
    },
    [showToast],
  );

  const reorderArea = useCallback(
    async (id: number, newIndex: number) => {
      try {
        return await store().reorderArea(id, newIndex);
      } catch (error) {
        reportFailure(error, "Failed to reorder area");
        throw error;
      }
    },
    [reportFailure],
  );

  return useMemo(
    () => ({ areas, loadingAreas, addArea, updateArea, deleteArea, reorderArea }),
    [areas, loadingAreas, addArea, updateArea, deleteArea, reorderArea],
  );
}
