import { describe, expect, it } from "vitest";
import { EMOJI_KEYWORDS } from "./emoji/emojiKeywords.ts";
import { ICON_CATEGORIES } from "./iconCategories.ts";
import { ICON_KEYWORDS } from "./iconKeywords.ts";
import { firstResults, searchEmoji, searchIcons, searchTerm } from "./pickerSearch.ts";

const icons = (text: string) => searchIcons(searchTerm(text), ICON_CATEGORIES, ICON_KEYWORDS);
const emoji = (text: string) => searchEmoji(searchTerm(text), EMOJI_KEYWORDS);

describe("icon search", () => {
  it("finds icons by a Russian word of their keywords", () => {
    expect(icons("бег")).toContain("running");
    expect(icons("БЕГ")).toEqual(icons("бег"));
  });

  it("finds by key and by keywords, in category order, each key once", () => {
    const found = icons("run");
    expect(found.slice(0, 2)).toEqual(["running", "run"]);
    expect(found.length).toBeGreaterThan(2);
    for (const key of found)
      expect(key.includes("run") || ICON_KEYWORDS[key].includes("run")).toBe(true);
    expect(new Set(icons("check")).size).toBe(icons("check").length);
    expect(icons("check").filter((k) => k === "check")).toHaveLength(1);
  });

  it("never offers the key that only resolves, and finds nothing for nothing", () => {
    expect(icons("mapmarker")).toEqual([]);
    expect(icons("   ")).toEqual([]);
    expect(icons("zzqx")).toEqual([]);
  });

  it("matches an uppercase keyword text after lower-casing it", () => {
    const categories = [{ name: "Sports", keys: ["running", "walk"] as const }];
    expect(searchIcons("jog", categories, { walk: "Jogging" })).toEqual(["walk"]);
  });
});

describe("emoji search", () => {
  it.each([
    ["футбол", "⚽"],
    ["muscle", "💪"],
    ["бицепс", "💪"],
    ["💪", "💪"],
    ["Soccer", "⚽"],
  ])("%s finds %s", (text, found) => {
    expect(emoji(text)).toContain(found);
  });

  it("keeps the keyword table's order", () => {
    const order = Object.keys(EMOJI_KEYWORDS);
    const found = emoji("ball");
    expect(found).toEqual([...found].sort((a, b) => order.indexOf(a) - order.indexOf(b)));
  });
});

describe("firstResults", () => {
  it.each([
    [0, 18, 0, 0],
    [18, 18, 18, 0],
    [19, 18, 18, 1],
    [30, 24, 24, 6],
  ])("%i results with a limit of %i show %i and %i more", (count, limit, shown, more) => {
    const result = firstResults(
      Array.from({ length: count }, (_, i) => i),
      limit,
    );
    expect([result.shown.length, result.more]).toEqual([shown, more]);
    expect(result.shown[0]).toBe(count > 0 ? 0 : undefined);
  });
});
