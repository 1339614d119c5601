import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../core/api/apiClient";
import { ApiRequestError, SessionExpiredError } from "../core/api/errors";
import { ToastProvider } from "../core/frame/toast/ToastProvider";
import { TokenStorage } from "../core/storage/tokenStorage";
import { useDataStore } from "../core/store/dataStore";
import { area as areaRecord } from "../testing/records";
import { useAreas } from "./useAreas";

const area = (id: number, name = `Area ${String(id)}`) => areaRecord({ id, name });

const toasts = () =>
  screen.queryAllByRole("alert").map((alert) => [alert.textContent, alert.dataset.variant]);

/** The failures a change can meet, and what each one should show. */
const FAILURES = {
  "a name message": new ApiRequestError("Name taken", 400, { name: ["Name taken"] }),
  "a general message": new ApiRequestError("Too many areas", 400, { detail: "Too many areas" }),
  "no message": new Error(""),
  "an ended session": new SessionExpiredError(),
};
type Failure = keyof typeof FAILURES;

function renderAreas() {
  return renderHook(() => useAreas(), { wrapper: ToastProvider });
}

beforeEach(() => {
  TokenStorage.setTokens("access", "refresh");
  useDataStore.getState().clearCache();
});

describe("useAreas loading", () => {
  it("asks the store for the areas on first use", async () => {
    const list = vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1)]);
    const { result } = renderAreas();
    await waitFor(() => {
      expect(result.current.areas).toEqual([area(1)]);
    });
    expect(list).toHaveBeenCalledTimes(1);
    expect(result.current.loadingAreas).toBe(false);
  });

  it("asks nothing without a session", () => {
    TokenStorage.clearTokens();
    const list = vi.spyOn(apiClient, "listAreas").mockResolvedValue([]);
    renderAreas();
    expect(list).not.toHaveBeenCalled();
  });

  it.each([
    [new ApiRequestError("Server unavailable", 503), "Server unavailable"],
    [new Error(""), "Failed to load areas"],
  ])("reports a failed load: %s", async (failure, text) => {
    vi.spyOn(apiClient, "listAreas").mockRejectedValue(failure);
    renderAreas();
    await waitFor(() => {
      expect(toasts()).toEqual([[text, "error"]]);
    });
  });
});

describe("useAreas changes", () => {
  const changes = [
    {
      name: "addArea",
      request: "createArea",
      run: (hook: ReturnType<typeof useAreas>) => hook.addArea({ name: "Work", color: null }),
      done: "Area created",
      fallback: "Failed to create area",
    },
    {
      name: "updateArea",
      request: "updateArea",
      run: (hook: ReturnType<typeof useAreas>) => hook.updateArea(1, { name: "Work" }),
      done: "Area updated",
      fallback: "Failed to update area",
    },
  ] as const;

  it.each(changes)("$name says $done", async ({ request, run, done }) => {
    vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1)]);
    vi.spyOn(apiClient, request).mockResolvedValue(area(1, "Work"));
    const { result } = renderAreas();
    await act(() => run(result.current));
    expect(toasts()).toEqual([[done, "success"]]);
  });

  const failureCases = changes.flatMap((change) =>
    (
      [
        ["a name message", null],
        ["a general message", "Too many areas"],
        ["no message", change.fallback],
        ["an ended session", null],
      ] as [Failure, string | null][]
    ).map(([failure, shown]) => ({ ...change, failure, shown })),
  );

  it.each(failureCases)(
    "$name with $failure shows $shown and passes the failure on",
    async ({ request, run, failure, shown }) => {
      vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1)]);
      vi.spyOn(apiClient, request).mockRejectedValue(FAILURES[failure]);
      const { result } = renderAreas();
      await act(() => expect(run(result.current)).rejects.toBe(FAILURES[failure]));
      expect(toasts()).toEqual(shown === null ? [] : [[shown, "error"]]);
    },
  );

  it("deletes with a notice, and leaves a refusal to the screen without one", async () => {
    vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1), area(2)]);
    const refusal = new ApiRequestError("Area is in use", 409, { detail: "Area is in use" });
    const remove = vi
      .spyOn(apiClient, "deleteArea")
      .mockResolvedValueOnce(undefined)
      .mockRejectedValueOnce(refusal);
    const { result } = renderAreas();
    await waitFor(() => {
      expect(result.current.areas).toHaveLength(2);
    });

    await act(() => result.current.deleteArea(1));
    expect(result.current.areas).toEqual([area(2)]);
    await act(() => expect(result.current.deleteArea(2)).rejects.toBe(refusal));
    expect(remove.mock.calls).toEqual([[1], [2]]);
    expect(toasts()).toEqual([["Area deleted", "success"]]);
    expect(result.current.areas).toEqual([area(2)]);
  });

  it("reorders quietly, and a refusal is reported and puts the order back", async () => {
    vi.spyOn(apiClient, "listAreas").mockResolvedValue([area(1), area(2), area(3)]);
    vi.spyOn(apiClient, "reorderArea")
      .mockResolvedValueOnce({ areas: [area(3), area(1), area(2)], rebalanced: false })
      .mockRejectedValueOnce(new Error(""));
    const { result } = renderAreas();
    await waitFor(() => {
      expect(result.current.areas).toHaveLength(3);
    });

    await act(() => result.current.reorderArea(3, 0));
    expect(toasts()).toEqual([]);
    await act(() => expect(result.current.reorderArea(2, 0)).rejects.toThrow());
    expect(result.current.areas.map((each) => each.id)).toEqual([3, 1, 2]);
    expect(toasts()).toEqual([["Failed to reorder area", "error"]]);
  });
});
