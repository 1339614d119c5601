import { describe, expect, it } from "vitest";
import type { Area } from "../../core/records";
import { areaMoveForDrop, NAME_REQUIRED, validateAreaName } from "./areaRules";

const areas: Area[] = [1, 2, 3, 4].map((id) => ({ id, name: `Area ${id}`, color: null }));

describe("area rules", () => {
  it.each([
    ["Work", null],
    ["  Sleep ", null],
    ["", NAME_REQUIRED],
    ["   ", NAME_REQUIRED],
    ["\t\n", NAME_REQUIRED],
  ])("the name %j gives %s", (name, error) => {
    expect(validateAreaName(name)).toBe(error);
  });

  it.each([
    ["the third onto the first", 3, 1, { areaId: 3, newIndex: 0 }],
    ["the first onto the last", 1, 4, { areaId: 1, newIndex: 3 }],
    ["a card onto itself", 2, 2, null],
    ["a card outside every card", 2, null, null],
    ["a card onto one that is gone", 2, 9, null],
  ])("dropping %s asks for %j", (_, dragged, over, move) => {
    expect(areaMoveForDrop(areas, dragged, over)).toEqual(move);
  });
});
