import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setPageVisibility } from "../testing/pageVisibility";
import { activity as record } from "../testing/records";
import { apiClient } from "../core/api/apiClient";
import { ApiRequestError, SessionExpiredError } from "../core/api/errors";
import { ToastProvider } from "../core/frame/toast/ToastProvider";
import type { Activity, ActivityFields } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";
import { useDataStore } from "../core/store/dataStore";
import { FRESHNESS_MS } from "../core/store/dataStoreState";
import { useActivities, VISIBILITY_REFETCH_MS } from "./useActivities";

const activity = (id: number, name = `Activity ${String(id)}`) => record({ id, name, order: id });

const FIELDS: ActivityFields = {
  name: "Tennis",
  icon: null,
  icon_color: null,
  parent_id: null,
  trackable: true,
  assignments: [],
  goal: null,
};

const toasts = () =>
  screen.queryAllByRole("alert").map((alert) => [alert.textContent, alert.dataset.variant]);

type Hook = ReturnType<typeof useActivities>;

async function renderActivities(catalogue: Activity[] = [activity(1)]) {
  const list = vi.spyOn(apiClient, "listActivities").mockResolvedValue(catalogue);
  const view = renderHook(() => useActivities(), { wrapper: ToastProvider });
  await waitFor(() => {
    expect(view.result.current.activities).toEqual(catalogue);
  });
  return { ...view, list };
}

beforeEach(() => {
  setPageVisibility("visible");
  TokenStorage.setTokens("access", "refresh");
  useDataStore.getState().clearCache();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("useActivities loading", () => {
  it("loads the catalogue on first use and reports a failure", async () => {
    const { list } = await renderActivities();
    expect(list).toHaveBeenCalledTimes(1);

    useDataStore.getState().clearCache();
    vi.spyOn(apiClient, "listActivities").mockRejectedValue(new Error(""));
    renderHook(() => useActivities(), { wrapper: ToastProvider });
    await waitFor(() => {
      expect(toasts()).toEqual([["Failed to load activities", "error"]]);
    });
  });

  it("refetches quietly: a failure goes to the console only", async () => {
    const { result, list } = await renderActivities();
    const failure = new Error("offline");
    list.mockRejectedValue(failure);
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);

    await act(() => result.current.refetchActivities(true, true));
    expect(list).toHaveBeenCalledTimes(2);
    expect(log).toHaveBeenCalledWith("Failed to refetch activities:", failure);
    expect(toasts()).toEqual([]);
  });

  it("refetches on coming back after more than 5 s away, by the store's freshness rule", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date("2024-03-05T12:00:00Z") });
    const { list } = await renderActivities();
    const fetchActivities = vi.spyOn(useDataStore.getState(), "fetchActivities");

    // The first load was the last sync.
    vi.setSystemTime(Date.now() + VISIBILITY_REFETCH_MS);
    act(() => {
      setPageVisibility("hidden");
      setPageVisibility("visible");
    });
    expect(fetchActivities).not.toHaveBeenCalled();

    vi.setSystemTime(Date.now() + 1);
    act(() => {
      setPageVisibility("visible");
    });
    expect(fetchActivities).toHaveBeenCalledWith(false);
    // Not forced: the answer is still fresh, so the store reuses it.
    expect(list).toHaveBeenCalledTimes(1);

    // Its own refetch counts as a sync too.
    vi.setSystemTime(Date.now() + VISIBILITY_REFETCH_MS);
    act(() => {
      setPageVisibility("visible");
    });
    expect(fetchActivities).toHaveBeenCalledTimes(1);

    vi.setSystemTime(Date.now() + FRESHNESS_MS);
    act(() => {
      setPageVisibility("visible");
    });
    await waitFor(() => {
      expect(list).toHaveBeenCalledTimes(2);
    });
  });
});

describe("useActivities changes", () => {
  const changes = [
    {
      name: "addActivity",
      request: "createActivity",
      run: (hook: Hook) => hook.addActivity(FIELDS),
      done: "Activity created",
      fallback: "Failed to create activity",
    },
    {
      name: "updateActivity",
      request: "updateActivity",
      run: (hook: Hook) => hook.updateActivity(1, FIELDS),
      done: "Activity updated",
      fallback: "Failed to update activity",
    },
  ] as const;

  it.each(changes)("$name says $done", async ({ request, run, done }) => {
    vi.spyOn(apiClient, request).mockResolvedValue(activity(1, "Tennis"));
    const { result } = await renderActivities();
    await act(() => run(result.current));
    expect(toasts()).toEqual([[done, "success"]]);
  });

  it.each(changes)(
    "$name leaves field messages to the editor and reports the others",
    async ({ request, run, fallback }) => {
      const { result } = await renderActivities();
      const cases: [unknown, string | null][] = [
        [new ApiRequestError("Name required", 400, { name: ["Name required"] }), null],
        [
          new ApiRequestError("Parent not found", 400, { detail: "Parent not found" }),
          "Parent not found",
        ],
        [new Error(""), fallback],
        [new SessionExpiredError(), null],
      ];
      const shown: (string | null)[] = [];
      for (const [failure] of cases) {
        vi.spyOn(apiClient, request).mockRejectedValueOnce(failure);
        await act(() => expect(run(result.current)).rejects.toBe(failure));
      }
      for (const alert of screen.queryAllByRole("alert")) shown.push(alert.textContent);
      expect(shown).toEqual(cases.flatMap(([, text]) => (text === null ? [] : [text])));
    },
  );

  it("deletes with a notice; an activity with entries is a question, not a failure", async () => {
    const { result } = await renderActivities([activity(1), activity(2), activity(3)]);
    const withEntries = new ApiRequestError("This activity has 3 time entries.", 400, {
      detail: "This activity has 3 time entries.",
      time_entry_count: 3,
    });
    const remove = vi
      .spyOn(apiClient, "deleteActivity")
      .mockRejectedValueOnce(withEntries)
      .mockResolvedValueOnce(undefined)
      .mockRejectedValueOnce(new Error(""));

    await act(() => expect(result.current.deleteActivity(1)).rejects.toBe(withEntries));
    expect(toasts()).toEqual([]);
    await act(() => result.current.deleteActivity(1, true));
    await act(() => expect(result.current.deleteActivity(2)).rejects.toThrow());

    expect(remove.mock.calls).toEqual([
      [1, false],
      [1, true],
      [2, false],
    ]);
    expect(result.current.activities.map((each) => each.id)).toEqual([2, 3]);
    expect(toasts()).toEqual([
      ["Activity deleted", "success"],
      ["Failed to delete activity", "error"],
    ]);
  });

  it("says so when a reorder rebalanced the order, and reports a refused one", async () => {
    const { result } = await renderActivities([activity(1), activity(2)]);
    vi.spyOn(apiClient, "reorderActivity")
      .mockResolvedValueOnce({ activities: [activity(2), activity(1)], rebalanced: false })
      .mockResolvedValueOnce({ activities: [activity(1), activity(2)], rebalanced: true })
      .mockRejectedValueOnce(new Error(""));

    await act(() => result.current.reorderActivity(2, null, 0));
    expect(toasts()).toEqual([]);
    await act(() => result.current.reorderActivity(1, null, 0));
    await act(() => expect(result.current.reorderActivity(2, 1, 0)).rejects.toThrow());
    expect(toasts()).toEqual([
      ["Activity reordered (rebalanced)", "success"],
      ["Failed to reorder activity", "error"],
    ]);
    expect(result.current.activities.map((each) => each.id)).toEqual([1, 2]);
  });
});
