import { describe, expect, it } from "vitest";
import { initialShownTime, nextShownTime, type ShownTimeInput } from "./shownTime";

type Step = [base: number, running: number | null, tick: number, date?: string];

/** The figures a row shows over a run of drawings; each drawing is made twice, as React may. */
function draw(steps: Step[]): number[] {
  let state = initialShownTime;
  return steps.map(([base, running, tick, date]) => {
    const input: ShownTimeInput = { base, running, tick, ...(date !== undefined && { date }) };
    const first = nextShownTime(state, input);
    const again = nextShownTime(first.state, input);
    expect(again.shown).toBe(first.shown);
    state = again.state;
    return first.shown;
  });
}

describe("the shown time", () => {
  it.each<[string, Step[], number[]]>([
    [
      "without a run: the base",
      [
        [90, null, 1],
        [90, null, 1],
      ],
      [90, 90],
    ],
    [
      "a run under 5 s drops back at once, until the store's total arrives",
      [
        [100, null, 0],
        [100, 1, 1],
        [100, 4, 4],
        [100, null, 4],
        [104, null, 4],
      ],
      [100, 101, 104, 100, 104],
    ],
    [
      "a run of 5 s or more stays on screen until the store's total replaces it",
      [
        [100, null, 0],
        [100, 5, 5],
        [100, 7, 7],
        [100, null, 7],
        [100, null, 7],
        [107, null, 7],
      ],
      [100, 105, 107, 107, 107, 107],
    ],
    [
      "the total arriving with the stop carries nothing",
      [
        [100, 9, 9],
        [109, null, 9],
      ],
      [109, 109],
    ],
    [
      "a total that changes while running leaves the run out for that tick only",
      [
        [100, 20, 20],
        [160, 21, 21],
        [160, 22, 22],
      ],
      [120, 160, 182],
    ],
    [
      "a new run before the total arrives adds to the carried one",
      [
        [100, 8, 8],
        [100, null, 9],
        [100, 2, 30],
        [108, 3, 31],
        [108, 4, 32],
      ],
      [108, 108, 110, 108, 112],
    ],
  ])("%s", (_, steps, shown) => {
    expect(draw(steps)).toEqual(shown);
  });

  it("counts only the new day's time in a list row after midnight, until the base changes", () => {
    expect(
      draw([
        [3600, 600, 1, "2024-03-05"],
        [3600, 0, 2, "2024-03-06"],
        [3600, 30, 3, "2024-03-06"],
        [0, 31, 4, "2024-03-06"],
        [0, 32, 5, "2024-03-06"],
      ]),
    ).toEqual([4200, 0, 30, 0, 32]);
  });

  it("starts watching the day afresh with each run", () => {
    expect(
      draw([
        [3600, 100, 1, "2024-03-05"],
        [3600, null, 2],
        [3600, 5, 3, "2024-03-06"],
      ]),
    ).toEqual([3700, 3700, 3705]);
  });

  it("keeps the base of a tile, which does not watch the date, across midnight", () => {
    expect(
      draw([
        [3600, 600, 1],
        [3600, 0, 2],
      ]),
    ).toEqual([4200, 3600]);
  });
});
