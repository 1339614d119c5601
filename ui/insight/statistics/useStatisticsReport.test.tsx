import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";
import type { StatisticsQuery, StatisticsReport } from "../../core/records";
import { TokenStorage } from "../../core/storage/tokenStorage";
import { useDataStore } from "../../core/store/dataStore";
import { useStatisticsReport } from "./useStatisticsReport";

const report = (total: number): StatisticsReport => ({
  period: { start: "2024-03-05", end: "2024-03-05", label: "Tue, Mar 5, 2024" },
  total_minutes: total,
  items: [],
});

const day: StatisticsQuery = {
  groupBy: "activity",
  periodType: "day",
  date: "2024-03-05",
  weekStartDay: 1,
};

beforeEach(() => {
  TokenStorage.setTokens("access", "refresh");
  useDataStore.getState().clearCache();
});

describe("the statistics screen's answer", () => {
  it("asks nothing for a custom range without both ends", () => {
    const get = vi.spyOn(apiClient, "getStatistics");
    const { result } = renderHook(() => useStatisticsReport(null));
    expect(result.current).toEqual({ report: null, loading: false, error: null });
    expect(get).not.toHaveBeenCalled();
  });

  it("asks again when a change of the timeline drops the answer's freshness, keeping it shown", async () => {
    const get = vi
      .spyOn(apiClient, "getStatistics")
      .mockResolvedValueOnce(report(30))
      .mockResolvedValueOnce(report(45));
    const { result } = renderHook(() => useStatisticsReport(day));
    await waitFor(() => {
      expect(result.current.report?.total_minutes).toBe(30);
    });

    act(() => {
      useDataStore.getState().invalidateDateCache();
    });
    expect(result.current.report?.total_minutes).toBe(30);
    await waitFor(() => {
      expect(result.current.report?.total_minutes).toBe(45);
    });
    expect(get).toHaveBeenCalledTimes(2);
  });

  it("says a load failed, and clears that once a load succeeds", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "getStatistics")
      .mockRejectedValueOnce(new ApiRequestError("Server error", 500))
      .mockResolvedValueOnce(report(10));
    const { result, rerender } = renderHook(({ query }) => useStatisticsReport(query), {
      initialProps: { query: day },
    });
    await waitFor(() => {
      expect(result.current.error).toBe("Failed to load statistics");
    });
    expect(error).toHaveBeenCalledWith("Error fetching statistics:", expect.any(ApiRequestError));

    rerender({ query: { ...day, date: "2024-03-04" } });
    await waitFor(() => {
      expect(result.current.report?.total_minutes).toBe(10);
    });
    expect(result.current.error).toBeNull();
  });
});
