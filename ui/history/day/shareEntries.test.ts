import { describe, expect, it } from "vitest";
import { entry } from "../testing/day";
import { shareEntries } from "./shareEntries";

describe("sharing a refetched day's records", () => {
  const before = [entry(2, "10:00", "11:00"), entry(1, "08:00", "09:00")];

  it("keeps the earlier list when nothing changed", () => {
    const again = [entry(2, "10:00", "11:00"), entry(1, "08:00", "09:00")];
    expect(shareEntries(before, again)).toBe(before);
  });

  it("keeps unchanged records and takes the changed ones", () => {
    const changed = [
      entry(3, "12:00", null),
      entry(2, "10:00", "11:30"),
      entry(1, "08:00", "09:00"),
    ];
    const shared = shareEntries(before, changed);
    expect(shared).not.toBe(before);
    expect(shared[0]).toBe(changed[0]);
    expect(shared[1]).toBe(changed[1]);
    expect(shared[2]).toBe(before[1]);
  });

  it("notices a record that gained a field", () => {
    const gained = [entry(2, "10:00", "11:00", { duration: 60 }), entry(1, "08:00", "09:00")];
    expect(shareEntries(before, gained)[0]).toBe(gained[0]);
  });
});
