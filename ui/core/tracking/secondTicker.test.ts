import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SecondTicker } from "./secondTicker";
import { useSecondTick } from "./useSecondTick";

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2024-03-05T08:00:00.250Z") });
});

afterEach(() => {
  vi.useRealTimers();
});

describe("SecondTicker", () => {
  it("serves every subscriber with one frame a second, on the second, and stops with the last one", () => {
    const request = vi.spyOn(globalThis, "requestAnimationFrame");
    const first = vi.fn();
    const second = vi.fn();

    const leaveFirst = SecondTicker.subscribe(first);
    const leaveSecond = SecondTicker.subscribe(second);
    expect(request).toHaveBeenCalledOnce();

    vi.advanceTimersByTime(3_000);
    const firstTicks = first.mock.calls.slice(1).map(([now]) => now as number);
    // The first frame publishes the present second, then one tick per new whole second.
    expect(firstTicks).toHaveLength(4);
    expect(second.mock.calls.slice(1).map(([now]) => now as number)).toEqual(firstTicks);
    expect(new Set(firstTicks.map((now) => Math.floor(now / 1000))).size).toBe(4);
    // Each later tick comes in the first frame after its second begins, from one frame each.
    for (const now of firstTicks.slice(1)) expect(now % 1000).toBeLessThan(50);
    expect(request).toHaveBeenCalledTimes(4);

    leaveFirst();
    expect(SecondTicker.isRunning).toBe(true);
    leaveSecond();
    expect(SecondTicker.isRunning).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
    const callsBefore = second.mock.calls.length;
    vi.advanceTimersByTime(3_000);
    expect(second).toHaveBeenCalledTimes(callsBefore);
  });

  it("schedules nothing more while frames are held back, and is right on the first one after", () => {
    const frame = globalThis.requestAnimationFrame.bind(globalThis);
    let hidden = false;
    const held: FrameRequestCallback[] = [];
    const request = vi
      .spyOn(globalThis, "requestAnimationFrame")
      .mockImplementation((callback) => (hidden ? held.push(callback) : frame(callback)));
    const listener = vi.fn();
    const leave = SecondTicker.subscribe(listener);
    vi.advanceTimersByTime(2_000);

    // The window hides: the next second's frame never comes, and no timer waits behind it.
    hidden = true;
    const [heardBefore, askedBefore] = [listener.mock.calls.length, request.mock.calls.length];
    vi.advanceTimersByTime(10_000);
    expect(held).toHaveLength(1);
    expect(request).toHaveBeenCalledTimes(askedBefore + 1);
    expect(vi.getTimerCount()).toBe(0);
    expect(listener).toHaveBeenCalledTimes(heardBefore);

    hidden = false;
    held[0]?.(performance.now());
    expect(listener).toHaveBeenLastCalledWith(Date.now());
    leave();
  });

  it("gives a late subscriber the last tick at once", () => {
    const leave = SecondTicker.subscribe(vi.fn());
    vi.advanceTimersByTime(1_100);
    const published = SecondTicker.now();
    const late = vi.fn();
    const leaveLate = SecondTicker.subscribe(late);
    expect(late).toHaveBeenCalledWith(published);
    leave();
    leaveLate();
  });

  it("lets a switched-off hook keep its last value", () => {
    const { result, rerender } = renderHook((enabled: boolean) => useSecondTick(enabled), {
      initialProps: true,
    });
    act(() => {
      vi.advanceTimersByTime(2_000);
    });
    const held = result.current;
    rerender(false);
    expect(SecondTicker.isRunning).toBe(false);
    act(() => {
      vi.advanceTimersByTime(5_000);
    });
    expect(result.current).toBe(held);
  });
});
