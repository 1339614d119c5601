import { describe, expect, it } from "vitest";
import { countryFlagCode } from "../flags.ts";
import { EMOJI_CATEGORIES, EMOJI_LABELS } from "./emojiCatalogue.ts";
import { COUNTRY_FLAG_CODES } from "./countryFlags.ts";
import { EMOJI_KEYWORDS } from "./emojiKeywords.ts";

describe("emoji catalogue", () => {
  it("offers 17 categories with their counts, 1,316 entries of which 1,257 distinct", () => {
    expect(EMOJI_CATEGORIES.map((c) => [c.name, c.emoji.length])).toEqual([
      ["Smileys", 56],
      ["Emotions", 49],
      ["Gestures", 52],
      ["People", 51],
      ["Activities", 27],
      ["Sports", 63],
      ["Food", 68],
      ["Drinks", 55],
      ["Animals", 118],
      ["Nature", 27],
      ["Travel", 110],
      ["Objects", 144],
      ["Work", 61],
      ["Music", 29],
      ["Weather", 45],
      ["Symbols", 291],
      ["Flags", 70],
    ]);
    const all = EMOJI_CATEGORIES.flatMap((c) => c.emoji);
    expect(all).toHaveLength(1316);
    expect(new Set(all).size).toBe(1257);
    for (const { emoji } of EMOJI_CATEGORIES) expect(new Set(emoji).size).toBe(emoji.length);
    for (const emoji of all) expect(EMOJI_LABELS[emoji]).toBeTruthy();
  });

  it("lists the seven special flags, then one country flag per shipped picture", () => {
    const flags = EMOJI_CATEGORIES.find((c) => c.name === "Flags")?.emoji ?? [];
    expect(flags.slice(0, 7)).toEqual(["🏳️", "🏴", "🏴‍☠️", "🏁", "🚩", "🏳️‍🌈", "🏳️‍⚧️"]);
    expect(flags.slice(0, 7).map(countryFlagCode)).toEqual(Array(7).fill(null));
    expect(flags.slice(7).map(countryFlagCode)).toEqual(COUNTRY_FLAG_CODES);
    expect(COUNTRY_FLAG_CODES).toHaveLength(63);
  });
});

describe("emoji keyword table", () => {
  it("holds 213 emoji with English and Russian words, the hand-written rows as written", () => {
    const entries = Object.entries(EMOJI_KEYWORDS);
    expect(entries).toHaveLength(213);
    expect(EMOJI_KEYWORDS["💪"]).toBe("muscle strong arm мышцы сила рука бицепс");
    expect(EMOJI_KEYWORDS["⚽"]).toBe("soccer ball футбол мяч");
    for (const [emoji, words] of entries) {
      expect(words, emoji).toMatch(/[a-z]/);
      expect(words, emoji).toMatch(/[а-яё]/);
      expect(words, emoji).toBe(words.toLowerCase());
    }
  });
});
