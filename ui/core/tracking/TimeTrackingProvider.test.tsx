import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../testing/fakeFetch";
import { installFakeWebSocket, lastSocket } from "../../testing/fakeWebSocket";
import { setPageVisibility } from "../../testing/pageVisibility";
import { timeEntry } from "../../testing/records";
import { apiClient } from "../api/apiClient";
import { SessionExpiredError } from "../api/errors";
import type { TimeEntry } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { useDataStore } from "../store/dataStore";
import { POLL_INTERVAL_MS, REFETCH_DELAY_MS, TimeTrackingProvider } from "./TimeTrackingProvider";
import { useTimeTracking } from "./useTimeTracking";

const auth = { isAuthenticated: true };
vi.mock("../session/useAuth", () => ({ useAuth: () => auth }));

const wrapper = ({ children }: { children: ReactNode }) => (
  <TimeTrackingProvider>{children}</TimeTrackingProvider>
);

/** Lets pending promise callbacks run, with the clock where it is. */
const settle = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });

async function mount(current: TimeEntry | null = null) {
  const load = vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(current);
  const view = renderHook(() => useTimeTracking(), { wrapper });
  await settle();
  // Later expectations count only the calls after the first load.
  load.mockClear();
  return view;
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2024-03-05T12:00:00") });
  installFakeWebSocket();
  TokenStorage.setTokens("access", "refresh");
  auth.isAuthenticated = true;
  useDataStore.getState().clearCache();
  vi.spyOn(apiClient, "listActivities").mockResolvedValue([]);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
});

describe("loading", () => {
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useTimeTracking())).toThrow(
      "useTimeTracking must be used within a TimeTrackingProvider",
    );
  });

  it("loads the running entry when signed in", async () => {
    const running = timeEntry();
    const { result } = await mount(running);
    expect(result.current).toMatchObject({ currentEntry: running, isLoading: false, error: null });
  });

  it("shows a backend that cannot be reached as nothing running, not as an error", async () => {
    vi.spyOn(apiClient, "getCurrentTracking").mockRejectedValue(new TypeError("Failed to fetch"));
    const { result } = renderHook(() => useTimeTracking(), { wrapper });
    await settle();
    expect(result.current).toMatchObject({ currentEntry: null, isLoading: false, error: null });
    expect(console.warn).toHaveBeenCalledWith(
      "TimeTracking: Failed to load current tracking (backend may not be running)",
    );
  });

  it("resets at sign-out, closes the channel and drops a late first answer", async () => {
    const { result, rerender } = await mount(timeEntry());
    act(() => {
      lastSocket().accept();
    });
    expect(result.current.isWebSocketConnected).toBe(true);

    auth.isAuthenticated = false;
    rerender();
    expect(result.current).toMatchObject({
      currentEntry: null,
      isLoading: false,
      isWebSocketConnected: false,
    });
    expect(lastSocket().closedByClient).toBe(true);

    const late = deferred<TimeEntry | null>();
    vi.spyOn(apiClient, "getCurrentTracking").mockReturnValue(late.promise);
    auth.isAuthenticated = true;
    rerender();
    auth.isAuthenticated = false;
    rerender();
    late.resolve(timeEntry({ id: 99 }));
    await settle();
    expect(result.current.currentEntry).toBeNull();
  });
});

describe("commands", () => {
  it("start shows the answer, then the entry read again 500 ms later", async () => {
    const { result } = await mount();
    const started = timeEntry({ id: 2 });
    const reread = timeEntry({ id: 2, activity_name: "Work (renamed)" });
    const answer = deferred<TimeEntry>();
    vi.spyOn(apiClient, "startTracking").mockReturnValue(answer.promise);
    const current = vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(reread);

    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = result.current.startTracking(10);
    });
    expect(result.current).toMatchObject({ isLoading: true, currentEntry: null });

    answer.resolve(started);
    await act(async () => {
      await done;
    });
    expect(result.current).toMatchObject({ isLoading: false, currentEntry: started });

    await act(async () => {
      await vi.advanceTimersByTimeAsync(REFETCH_DELAY_MS - 1);
    });
    expect(current).not.toHaveBeenCalled();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(result.current.currentEntry).toEqual(reread);
  });

  it.each([
    ["startTracking", "Failed to start tracking"],
    ["switchTracking", "Failed to switch tracking"],
    ["stopTracking", "Failed to stop tracking"],
  ] as const)(
    "%s failing sets the error, ends loading and rejects",
    async (operation, fallback) => {
      const { result } = await mount();
      vi.spyOn(apiClient, operation).mockRejectedValue(new TypeError("Failed to fetch"));
      let outcome: Promise<void> = Promise.resolve();
      act(() => {
        outcome = result.current[operation](10);
      });
      await act(async () => {
        await expect(outcome).rejects.toThrow("Failed to fetch");
      });
      expect(result.current).toMatchObject({ isLoading: false, error: "Failed to fetch" });

      vi.spyOn(apiClient, operation).mockRejectedValue(new Error(""));
      await act(async () => {
        await expect(result.current[operation](10)).rejects.toThrow();
      });
      expect(result.current.error).toBe(fallback);
    },
  );

  it("resolves quietly when the session has ended", async () => {
    const { result } = await mount();
    vi.spyOn(apiClient, "stopTracking").mockRejectedValue(new SessionExpiredError());
    await act(async () => {
      await expect(result.current.stopTracking()).resolves.toBeUndefined();
    });
    expect(result.current.error).toBeNull();
  });

  it("switch shows the new entry; stop and deleting the running entry clear it", async () => {
    const { result } = await mount(timeEntry({ id: 1 }));
    const next = timeEntry({ id: 2, activity_id: 20 });
    vi.spyOn(apiClient, "switchTracking").mockResolvedValue({ old_entry: null, new_entry: next });
    await act(async () => {
      await result.current.switchTracking(20);
    });
    expect(result.current.currentEntry).toEqual(next);

    vi.spyOn(apiClient, "deleteTimeEntry").mockResolvedValue();
    await act(async () => {
      await result.current.deleteTimeEntry(7);
    });
    expect(result.current.currentEntry).toEqual(next);
    await act(async () => {
      await result.current.deleteTimeEntry(2);
    });
    expect(result.current.currentEntry).toBeNull();
  });
});

describe("the 15 s poll", () => {
  const running = timeEntry({ id: 3, activity_id: 10, start_time: "2024-03-05T10:00:00.000Z" });

  async function pollOnce() {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    });
  }

  it("keeps the same state when none of the five fields changed", async () => {
    const { result } = await mount(running);
    const before = result.current.currentEntry;
    const poll = vi
      .spyOn(apiClient, "getCurrentTracking")
      .mockResolvedValue({ ...running, activity_name: "Renamed", today_start_time: "x" });
    await pollOnce();
    expect(poll).toHaveBeenCalledOnce();
    expect(result.current.currentEntry).toBe(before);
  });

  it.each([
    ["id", { id: 4 }],
    ["is_active", { is_active: false }],
    ["activity_id", { activity_id: 11 }],
    ["start_time", { start_time: "2024-03-05T09:59:00.000Z" }],
    ["end_time", { end_time: "2024-03-05T11:00:00.000Z" }],
  ] as const)("replaces the entry when %s differs", async (_, change) => {
    const { result } = await mount(running);
    const answer = { ...running, ...change };
    vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(answer);
    await pollOnce();
    expect(result.current.currentEntry).toEqual(answer);
  });

  it("treats a missing entry as different, then stops polling while nothing runs", async () => {
    const { result } = await mount(running);
    const poll = vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(null);
    await pollOnce();
    expect(result.current.currentEntry).toBeNull();
    await pollOnce();
    await pollOnce();
    expect(poll).toHaveBeenCalledOnce();
  });

  it("rests while the window is hidden and polls again once it is shown", async () => {
    await mount(running);
    const poll = vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(running);
    act(() => {
      setPageVisibility("hidden");
    });
    await pollOnce();
    await pollOnce();
    expect(poll).not.toHaveBeenCalled();
    act(() => {
      setPageVisibility("visible");
    });
    poll.mockClear();
    await pollOnce();
    expect(poll).toHaveBeenCalledOnce();
  });

  it("ignores a failed poll", async () => {
    const { result } = await mount(running);
    vi.spyOn(apiClient, "getCurrentTracking").mockRejectedValue(new TypeError("offline"));
    await pollOnce();
    expect(result.current).toMatchObject({ currentEntry: running, error: null });
  });
});

describe("live messages and the window", () => {
  it("credits a stopped entry, marks the periods stale and reloads the catalogue", async () => {
    const { result } = await mount(timeEntry({ id: 3 }));
    const store = useDataStore.getState();
    const credit = vi.spyOn(store, "addTrackedTimeToActivity");
    const invalidate = vi.spyOn(store, "invalidateDateCache");
    const fetchActivities = vi.spyOn(store, "fetchActivities").mockResolvedValue([]);
    act(() => {
      lastSocket().accept();
      lastSocket().receive({
        type: "tracking_stopped",
        entry: timeEntry({
          id: 3,
          activity_id: 10,
          start_time: new Date("2024-03-05T11:00:00").toISOString(),
          end_time: new Date("2024-03-05T11:30:00").toISOString(),
        }),
      });
    });
    expect(result.current.currentEntry).toBeNull();
    expect(credit).toHaveBeenCalledWith(10, 1800);
    expect(invalidate).toHaveBeenCalledOnce();
    expect(fetchActivities).toHaveBeenCalledWith(true);
    expect(credit.mock.invocationCallOrder[0]).toBeLessThan(
      invalidate.mock.invocationCallOrder[0] ?? 0,
    );
  });

  it("logs an unknown message type", async () => {
    await mount();
    act(() => {
      lastSocket().accept();
      lastSocket().receive({ type: "tracking_paused" });
    });
    expect(console.warn).toHaveBeenCalledWith("TimeTracking: Unknown WebSocket message type", {
      type: "tracking_paused",
    });
  });

  it("refreshes today's entries and the running entry when the window returns", async () => {
    const { result } = await mount();
    const store = useDataStore.getState();
    const entries = vi.spyOn(store, "fetchTimeEntriesByDate").mockResolvedValue([]);
    const running = timeEntry({ id: 8 });
    vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(running);
    act(() => {
      setPageVisibility("hidden");
      setPageVisibility("visible");
    });
    await settle();
    expect(entries).toHaveBeenCalledWith("2024-03-05", true);
    expect(result.current.currentEntry).toEqual(running);
  });
});
