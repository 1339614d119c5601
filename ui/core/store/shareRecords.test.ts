import { describe, expect, it } from "vitest";
import { sameJson, shareRecords } from "./shareRecords";

const byId = (record: { id: number }) => record.id;

describe("structural sharing", () => {
  const previous = [
    { id: 1, name: "Work", goal: { targetMinutes: 60 }, assignments: [{ area_id: 3 }] },
    { id: 2, name: "Sleep", goal: null, assignments: [] },
  ];

  it("keeps the whole list when an answer brings nothing new", () => {
    const again = structuredClone(previous);
    expect(shareRecords(previous, again, byId)).toBe(previous);
  });

  it("keeps unchanged records and takes the changed ones", () => {
    const next = structuredClone(previous);
    next[1] = { ...next[1], name: "Nap" } as (typeof next)[number];
    const shared = shareRecords(previous, next, byId);
    expect(shared).not.toBe(previous);
    expect(shared[0]).toBe(previous[0]);
    expect(shared[1]).toBe(next[1]);
  });

  it("follows a new order, a new record and a removed one", () => {
    const [work, sleep] = structuredClone(previous);
    const added = { id: 3, name: "Read", goal: null, assignments: [] };
    const shared = shareRecords(
      previous,
      [added, ...[sleep, work].filter((r) => r !== undefined)],
      byId,
    );
    expect(shared).toEqual([added, previous[1], previous[0]]);
    expect(shared[1]).toBe(previous[1]);
    const [first] = structuredClone(previous).slice(0, 1);
    expect(shareRecords(previous, first ? [first] : [], byId)).toEqual([previous[0]]);
  });

  it.each([
    [{ a: [1, { b: 2 }] }, { a: [1, { b: 2 }] }, true],
    [{ a: 1 }, { a: 1, b: undefined }, false],
    [{ a: [1] }, { a: { 0: 1 } }, false],
    [{ a: null }, { a: 0 }, false],
    [[1, 2], [1, 2, 3], false],
  ])("sameJson(%j, %j) is %s", (a, b, same) => {
    expect(sameJson(a, b)).toBe(same);
  });
});
