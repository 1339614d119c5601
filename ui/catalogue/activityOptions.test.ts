import { describe, expect, it } from "vitest";
import { activity as record } from "../testing/records";
import { activityOptions, nameMatches, type PickableActivity } from "./activityOptions.ts";

const activity = (id: number, name: string, trackable = true) => record({ id, name, trackable });

const names = (list: PickableActivity[]) => list.map((a) => a.name);

describe("activityOptions", () => {
  it("sorts by name ignoring case and accents, keeping ties in their given order", () => {
    const list = [
      activity(1, "eclair"),
      activity(2, "banana"),
      activity(3, "Apple"),
      activity(4, "Éclair"),
      activity(5, "apple"),
      activity(6, "Zebra"),
      activity(7, "écrire"),
    ];
    expect(names(activityOptions(list))).toEqual([
      "Apple",
      "apple",
      "banana",
      "eclair",
      "Éclair",
      "écrire",
      "Zebra",
    ]);
    const reversed = activityOptions([activity(4, "Éclair"), activity(1, "eclair")]);
    expect(names(reversed)).toEqual(["Éclair", "eclair"]);
  });

  it.each([
    [{}, ["a", "b", "c", "d"]],
    [{ excludeId: 2 }, ["a", "c", "d"]],
    [{ excludeIds: [1, 3] }, ["b", "d"]],
    [{ excludeId: 4, excludeIds: [1] }, ["b", "c"]],
    [{ trackableOnly: true }, ["a", "b", "d"]],
    [{ trackableOnly: true, excludeId: 1 }, ["b", "d"]],
  ])("with %j offers %j", (rules, expected) => {
    const list = [activity(1, "a"), activity(2, "b"), activity(3, "c", false), activity(4, "d")];
    expect(names(activityOptions(list, rules))).toEqual(expected);
    expect(list).toHaveLength(4);
  });

  it("counts an activity as trackable unless it says false", () => {
    const loose = { ...activity(1, "a"), trackable: undefined } as unknown as PickableActivity;
    expect(activityOptions([loose], { trackableOnly: true })).toEqual([loose]);
  });
});

describe("nameMatches", () => {
  it.each([
    ["Éclair", "ecl", true],
    ["eclair", "ÉCL", true],
    ["Morning run", "run", true],
    ["Morning run", " RUN ", true],
    ["Morning run", "jog", false],
    ["Anything", "", true],
  ])("%s for %j: %s", (name, typed, expected) => {
    expect(nameMatches(name, typed)).toBe(expected);
  });
});
