import { createElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { ICON_CATEGORIES } from "./iconCategories.ts";
import { ICON_GLYPHS } from "./iconGlyphs.ts";
import { ICON_KEYWORDS } from "./iconKeywords.ts";
import { ICON_KEYS } from "./iconKeys.ts";

const SHARED_GLYPHS = [
  ["idea", "lightbulb"],
  ["mountains", "mountainsgi"],
  ["sailboat", "sailboatgi"],
];

describe("icon key table", () => {
  it("holds the picker's keys once each, in category order, with mapmarker after tags", () => {
    const offered = [...new Set(ICON_CATEGORIES.flatMap((category) => category.keys))];
    const expected = [...offered];
    expected.splice(expected.indexOf("tags") + 1, 0, "mapmarker");
    expect(ICON_KEYS).toEqual(expected);
    expect(ICON_KEYS).toHaveLength(582);
    expect(Object.keys(ICON_GLYPHS)).toEqual(ICON_KEYS);
  });

  it("offers 21 categories with their counts and seven keys in a second category", () => {
    expect(ICON_CATEGORIES.map((c) => [c.name, c.keys.length])).toEqual([
      ["Sports", 32],
      ["Work", 45],
      ["Health", 44],
      ["Food", 52],
      ["Learning", 37],
      ["Social", 30],
      ["Travel", 24],
      ["Home", 22],
      ["Music", 28],
      ["Entertainment", 34],
      ["Creative", 28],
      ["Shopping", 29],
      ["Nature", 18],
      ["Weather", 21],
      ["Technology", 16],
      ["Time", 20],
      ["Achievement", 24],
      ["Symbols", 43],
      ["Construction", 14],
      ["Files", 20],
      ["Outdoor", 7],
    ]);
    const homes = new Map<string, string[]>();
    for (const { name, keys } of ICON_CATEGORIES) {
      expect(new Set(keys).size).toBe(keys.length);
      for (const key of keys) homes.set(key, [...(homes.get(key) ?? []), name]);
    }
    const twice = [...homes].filter(([, names]) => names.length > 1);
    expect(Object.fromEntries(twice)).toEqual({
      calculator: ["Work", "Files"],
      printer: ["Work", "Files"],
      marker: ["Learning", "Symbols"],
      rocket: ["Travel", "Achievement"],
      lightbulb: ["Home", "Achievement"],
      check: ["Shopping", "Achievement"],
      cloud: ["Weather", "Files"],
    });
    expect(homes.has("mapmarker")).toBe(false);
  });

  it("draws a different picture for every key except the three shared pairs", () => {
    const byPicture = new Map<string, string[]>();
    for (const key of ICON_KEYS) {
      const picture = renderToStaticMarkup(createElement(ICON_GLYPHS[key]));
      byPicture.set(picture, [...(byPicture.get(picture) ?? []), key]);
    }
    const shared = [...byPicture.values()].filter((keys) => keys.length > 1);
    expect(shared).toEqual(SHARED_GLYPHS);
  });
});

describe("icon keywords", () => {
  it("give every key lower-case words in English and Russian, the model rows as written", () => {
    expect(ICON_KEYWORDS).toMatchObject({
      running: "run бег бегать спорт fitness cardio exercise marathon jog",
      briefcase: "портфель work job business офис office career сумка",
      coding: "код программирование programming code developer software engineering",
      meditation: "медитация relax mindfulness calm peace yoga zen",
      coffee: "кофе drink beverage cafe caffeine morning",
      gamepad: "геймпад controller gaming video games console",
    });
    for (const key of ICON_KEYS) {
      const words = ICON_KEYWORDS[key];
      expect(words, key).toMatch(/[a-z]/);
      expect(words, key).toMatch(/[а-яё]/);
      expect(words, key).toBe(words.toLowerCase());
    }
  });
});
