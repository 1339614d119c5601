import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PeriodPageKind } from "./periodViewRules";
import { useFollowToday } from "./useFollowToday";

beforeEach(() => {
  vi.useFakeTimers();
  // Five seconds before midnight.
  vi.setSystemTime(new Date(2025, 0, 5, 23, 59, 55));
});

afterEach(() => {
  vi.useRealTimers();
});

/** Leaves the page open over midnight and says the day it was moved to, if any. */
function overMidnight(kind: PeriodPageKind, following: boolean, shown = new Date()): Date | null {
  let moved: Date | null = null;
  renderHook(() => {
    useFollowToday(
      kind,
      shown,
      (date) => {
        moved = date;
      },
      { current: following },
    );
  });
  vi.advanceTimersByTime(5_000);
  expect(moved).toBeNull();
  vi.advanceTimersByTime(5_000);
  return moved;
}

describe("the daily page over midnight", () => {
  it("moves on to the new day within ten seconds", () => {
    const moved = overMidnight("daily", true);
    expect(moved?.getDate()).toBe(6);
  });

  it.each<[PeriodPageKind, boolean]>([
    ["daily", false],
    ["weekly", true],
    ["monthly", true],
  ])("stays where it was on the %s page (following today: %s)", (kind, following) => {
    expect(overMidnight(kind, following)).toBeNull();
  });
});
