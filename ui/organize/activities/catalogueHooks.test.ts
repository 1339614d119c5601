import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiRequestError } from "../../core/api/errors";
import { activity } from "../../testing/records";
import { useActivityDelete } from "./useActivityDelete";
import { DROP_HOLD_MS, useHeldCatalogue } from "./useHeldCatalogue";

const READING = activity({ id: 1, name: "Reading" });
const SLEEP = activity({ id: 2, name: "Sleep", order: 1 });

describe("the dropped order held on screen", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("ignores the store for 3000 ms after a drop, then draws it again", () => {
    const stored = [READING, SLEEP];
    const dropped = [
      { ...SLEEP, order: 0 },
      { ...READING, order: 1 },
    ];
    const { result, rerender } = renderHook(({ list }) => useHeldCatalogue(list), {
      initialProps: { list: stored },
    });
    act(() => {
      result.current.hold(dropped);
    });
    // The reorder's answer (or a refetch) lands while the hold lasts: the drop stays.
    const answer = [{ ...READING, name: "Reading books" }, SLEEP];
    rerender({ list: answer });
    act(() => {
      vi.advanceTimersByTime(DROP_HOLD_MS - 1);
    });
    expect(result.current.activities).toBe(dropped);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(result.current.activities).toBe(answer);
  });

  it("a second drop starts the hold afresh, and letting go draws the store at once", () => {
    const stored = [READING, SLEEP];
    const { result } = renderHook(() => useHeldCatalogue(stored));
    const once = [SLEEP, READING];
    const twice = [READING, SLEEP];
    act(() => {
      result.current.hold(once);
      vi.advanceTimersByTime(2000);
      result.current.hold(twice);
      vi.advanceTimersByTime(2000);
    });
    expect(result.current.activities).toBe(twice);
    act(() => {
      result.current.release();
    });
    expect(result.current.activities).toBe(stored);
  });
});

const refusal = (body: Record<string, unknown>) =>
  new ApiRequestError("This activity has 3 time entries.", 409, body);

describe("deleting an activity", () => {
  it("deletes at once, without a question, when nothing hangs on the activity", async () => {
    const remove = vi.fn().mockResolvedValue(undefined);
    const { result } = renderHook(() => useActivityDelete(remove));
    await act(() => result.current.start(READING));
    expect(remove).toHaveBeenCalledExactlyOnceWith(READING.id);
    expect(result.current.state).toBeNull();
  });

  it("asks once when time entries would go too, then deletes with force", async () => {
    const remove = vi
      .fn()
      .mockRejectedValueOnce(refusal({ detail: "x", time_entry_count: 3 }))
      .mockResolvedValueOnce(undefined);
    const { result } = renderHook(() => useActivityDelete(remove));
    await act(() => result.current.start(READING));
    expect(result.current.state?.phase).toEqual({ step: "confirm", entryCount: 3 });
    await act(() => result.current.confirm());
    expect(remove.mock.calls).toEqual([[READING.id], [READING.id, true]]);
    expect(result.current.state).toBeNull();
  });

  it("keeps the question with its buttons when the forced delete fails", async () => {
    const remove = vi
      .fn()
      .mockRejectedValueOnce(refusal({ time_entry_count: 1 }))
      .mockRejectedValueOnce(new Error("Network down"));
    const { result } = renderHook(() => useActivityDelete(remove));
    await act(() => result.current.start(READING));
    await act(() => result.current.confirm());
    expect(result.current.state).toEqual({
      activity: READING,
      phase: { step: "confirm", entryCount: 1 },
    });
  });

  it("closes at once on any other failure, which the catalogue hook has reported", async () => {
    const remove = vi.fn().mockRejectedValue(refusal({ detail: "Not found." }));
    const { result } = renderHook(() => useActivityDelete(remove));
    await act(() => result.current.start(READING));
    expect(result.current.state).toBeNull();
  });
});
