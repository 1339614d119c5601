#!/usr/bin/env node
// Writes the emoji catalogue and the emoji keyword table as plain TypeScript tables, from
// emojibase-data's English and Russian labels and tags. Run by hand after changing a choice
// below or updating emojibase-data:  node scripts/generate-emoji-tables.mjs
// The build never runs it, and nothing of emojibase-data is shipped.
import { writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import * as prettier from "prettier";

const require = createRequire(import.meta.url);
const english = require("emojibase-data/en/data.json");
const russian = require("emojibase-data/ru/data.json");
const messages = require("emojibase-data/en/messages.json");

// Newer emoji draw as empty boxes on systems whose emoji font predates them.
const NEWEST_EMOJI_VERSION = 14;

const SPECIAL_FLAGS = ["🏳️", "🏴", "🏴‍☠️", "🏁", "🚩", "🏳️‍🌈", "🏳️‍⚧️"];

// prettier-ignore
const COUNTRIES = [
  "us", "gb", "ca", "au", "nz", "ie", "fr", "de", "it", "es", "pt", "nl", "be", "ch", "at", "se",
  "no", "dk", "fi", "is", "pl", "cz", "sk", "hu", "ro", "bg", "gr", "tr", "ua", "by", "ru", "ee",
  "lv", "lt", "hr", "rs", "ge", "am", "az", "kz", "uz", "il", "ae", "sa", "eg", "za", "ng", "ke",
  "ma", "in", "cn", "jp", "kr", "th", "vn", "id", "ph", "sg", "br", "ar", "mx", "cl", "co",
];

/**
 * Each category takes its first `count` emoji from its sources, in order: an emojibase subgroup
 * name, or a list of emoji. Gendered variants of a person crowd out other pictures, so a
 * subgroup brings only the neutral one unless its name ends in "*". An emoji may sit in several
 * categories, never twice in one.
 */
const CATEGORIES = [
  {
    name: "Smileys",
    count: 56,
    sources: [
      "face-smiling",
      "face-affection",
      "face-tongue",
      "face-hand",
      "face-sleepy",
      "face-hat",
      "face-glasses",
      "face-neutral-skeptical",
    ],
  },
  {
    name: "Emotions",
    count: 49,
    sources: ["face-concerned", "face-negative", "face-unwell", "face-costume"],
  },
  {
    name: "Gestures",
    count: 52,
    sources: [
      "hand-fingers-open",
      "hand-fingers-partial",
      "hand-single-finger",
      "hand-fingers-closed",
      "hands",
      "hand-prop",
      "body-parts",
    ],
  },
  {
    name: "People",
    count: 51,
    sources: ["person", "person-gesture", "person-role", "person-fantasy", "family"],
  },
  {
    name: "Activities",
    count: 27,
    sources: [
      ["🚶", "🏃", "💃", "🕺", "🧗", "🧘", "🧖", "💆", "💇", "🛌", "🛀"],
      "arts-crafts",
      "game",
    ],
  },
  { name: "Sports", count: 63, sources: ["sport", "award-medal", "person-sport*"] },
  {
    name: "Food",
    count: 68,
    sources: [
      "food-fruit",
      "food-vegetable",
      ["🍝", "🍜", "🍣", "🍱", "🍛", "🍚", "🥟"],
      "food-prepared",
    ],
  },
  { name: "Drinks", count: 55, sources: ["drink", "food-sweet", "food-fruit", "dishware"] },
  {
    name: "Animals",
    count: 118,
    sources: [
      "animal-mammal",
      "animal-bird",
      "animal-amphibian",
      "animal-reptile",
      "animal-marine",
      "animal-bug",
    ],
  },
  { name: "Nature", count: 27, sources: ["plant-flower", "plant-other"] },
  {
    name: "Travel",
    count: 110,
    sources: [
      "transport-ground",
      "transport-air",
      "transport-water",
      "hotel",
      "place-building",
      "place-geographic",
      "place-map",
      "transport-sign",
    ],
  },
  {
    name: "Objects",
    count: 144,
    sources: [
      ["🎁", "🎉", "🎈", "🎀"],
      "household",
      "tool",
      "light-video",
      "phone",
      "computer",
      "book-paper",
      "lock",
      "science",
      "medical",
      "other-object",
      "money",
      "mail",
      "clothing",
    ],
  },
  { name: "Work", count: 61, sources: ["office", "writing", "computer", "book-paper", "mail"] },
  { name: "Music", count: 29, sources: ["music", "musical-instrument", "sound", ["🪩", "💃"]] },
  { name: "Weather", count: 45, sources: ["sky-weather"] },
  {
    name: "Symbols",
    count: 291,
    sources: [
      "transport-sign",
      "warning",
      "arrow",
      "religion",
      "zodiac",
      "av-symbol",
      "gender",
      "math",
      "punctuation",
      "currency",
      "other-symbol",
      "keycap",
      "alphanum",
      "geometric",
      "heart",
      "emotion",
      "time",
      "person-symbol",
    ],
  },
  { name: "Flags", count: 70, sources: [SPECIAL_FLAGS, COUNTRIES.map(flagOf)] },
];

// Left out of every category: near-copies of a neighbour, or of little use for an activity.
// prettier-ignore
const SKIPPED = new Set([
  "🚃", "🚄", "🚅", "🚈", "🚉", "🚝", "🚞", "🚍", "🚘", "🚔", "🚖", "🦼", "🦽", "🛺", "🛢️",
  "🔫", "🎰", "🔮", "🪄", "🌒", "🌖", "🦾", "🦿", "🦻", "🫲", "🫳", "🦴", "🫓", "🫔", "🫕", "🧆",
].map(qualified));

// The emoji search knows; a few sit in no category and are found only by searching.
// prettier-ignore
const KEYWORD_EMOJI = [
  "💪", "⚽", "🧠", "❤️", "🫀", "🦷", "👀", "🙏", "👍", "👋", "😀", "😂", "😍", "😎", "😴", "🥱",
  "🤒", "😷", "🤔", "😊", "😢", "😡", "🥳", "🤯", "😌", "🫠", "🏃", "🚶", "🧘", "🧗", "🏋️", "🚴",
  "🚵", "🏊", "🤸", "⛹️", "🤾", "🏌️", "🏄", "🚣", "🤽", "🧑‍💻", "🧑‍🍳", "🧑‍🏫", "🧑‍🎓", "🧑‍🎨",
  "💃", "🛌", "🧖", "🏀", "🏈", "⚾", "🎾", "🏐", "🏉", "🏓", "🏸", "🏒", "🥊",
  "🥋", "⛳", "⛸️", "🎣", "🎿", "🛹", "🏆", "🥇", "🏅", "🎯", "🍎", "🍌", "🍓", "🥑", "🥦", "🥕",
  "🍞", "🧀", "🥚", "🍳", "🥗", "🍕", "🍔", "🍟", "🌭", "🍝", "🍜", "🍣", "🍰", "🍫", "🍪", "🍿",
  "☕", "🍵", "🥤", "🧃", "🍺", "🍷", "🍸", "🥛", "💧", "🧋", "🐶", "🐱", "🐴", "🐟", "🌱",
  "🌳", "🌸", "🍀", "🌻", "🌊", "⛰️", "🏕️", "🚗", "🚌", "🚆", "✈️", "🚲", "⛵", "🚀", "🏠",
  "🏢", "🏫", "🏥", "🗺️", "🧳", "🏖️", "💼", "💻", "🖥️", "⌨️", "📱", "📞", "✉️", "📧", "📝", "✏️",
  "📚", "📖", "📓", "📅", "📊", "📈", "📁", "📌", "📎", "✂️", "🔧", "🔨", "🛠️", "🧹", 
  "🛒", "💰", "💳", "🎁", "🔑", "💡", "🔬", "🧪", "💊", "🩺", "🪥", "🎵", "🎸", "🎹", "🥁",
  "🎤", "🎧", "🎻", "🎺", "🎷", "🎬", "🎮", "🎲", "🧩", "♟️", "🎨", "📷", "📺", "🧶", 
  "⏰", "⏳", "⌛", "⏱️", "☀️", "🌙", "⭐", "🌧️", "❄️", "🔥", "⚡", "🌈", "✅", "❌", "⚠️",
  "❓", "💯", "🔔", "🏁", "🚩", "🇺🇸", "🇬🇧", "🇫🇷", "🇩🇪", "🇷🇺", "🇺🇦", "🪴", "🛏️", "🚿",
  "🛁", "🧑‍🌾", "🫖", "🍽️",
];

// Rows written by hand win over the generated words.
const KEYWORD_TEXTS = {
  "💪": "muscle strong arm мышцы сила рука бицепс",
  "⚽": "soccer ball футбол мяч",
};

const KEYWORD_TABLE_SIZE = 213;
const TOTAL_ENTRIES = 1316;
const DISTINCT_ENTRIES = 1257;

function flagOf(code) {
  return String.fromCodePoint(
    ...[...code.toUpperCase()].map((c) => 0x1f1e6 + c.charCodeAt(0) - 65),
  );
}

/** Unicode's fully-qualified form: a presentation selector only where the character needs one. */
function qualified(emoji) {
  const out = [];
  for (const ch of emoji) {
    if (ch === "\uFE0F" && /\p{Emoji_Presentation}/u.test(out.at(-1) ?? "")) continue;
    out.push(ch);
  }
  return out.join("");
}

function gendered(entry) {
  return /[\u2640\u2642]/u.test(entry.emoji) && entry.emoji.length > 2;
}

const subgroupOrder = new Map(messages.subgroups.map((s) => [s.key, s.order]));
const byEmoji = new Map(english.map((e) => [qualified(e.emoji), e]));
const russianByHex = new Map(russian.map((e) => [e.hexcode, e]));

function entryOf(emoji) {
  const entry = byEmoji.get(qualified(emoji));
  if (!entry) throw new Error(`emojibase-data has no ${emoji}`);
  return entry;
}

/** A subgroup's emoji; gendered variants of a person only when the name ends in "*". */
function subgroup(source) {
  const withGendered = source.endsWith("*");
  const name = withGendered ? source.slice(0, -1) : source;
  const order = subgroupOrder.get(name);
  if (order === undefined) throw new Error(`no subgroup ${name}`);
  return english
    .filter((e) => e.subgroup === order && e.version <= NEWEST_EMOJI_VERSION)
    .filter((e) => withGendered || !gendered(e))
    .map((e) => qualified(e.emoji))
    .filter((emoji) => !SKIPPED.has(emoji));
}

function buildCategories() {
  const short = [];
  const built = CATEGORIES.map(({ name, count, sources }) => {
    const chosen = [];
    for (const source of sources) {
      for (const emoji of typeof source === "string" ? subgroup(source) : source.map(qualified)) {
        if (chosen.length < count && !chosen.includes(emoji)) chosen.push(emoji);
      }
    }
    if (chosen.length !== count) short.push(`${name}: ${chosen.length} of ${count}`);
    return { name, emoji: chosen };
  });
  if (short.length > 0) throw new Error(`too few emoji: ${short.join(", ")}`);
  return built;
}

function words(text) {
  return text
    .toLowerCase()
    .split(/[\s:,.!"“”()]+/u)
    .filter((w) => w.length > 0);
}

function keywordText(emoji) {
  if (KEYWORD_TEXTS[emoji]) return KEYWORD_TEXTS[emoji];
  const en = entryOf(emoji);
  const ru = russianByHex.get(en.hexcode);
  const all = [en.label, ...(en.tags ?? []), ru?.label ?? "", ...(ru?.tags ?? [])].flatMap(words);
  return [...new Set(all)].join(" ");
}

async function write(relative, source) {
  const file = fileURLToPath(new URL(`../${relative}`, import.meta.url));
  const options = await prettier.resolveConfig(file);
  await writeFile(file, await prettier.format(source, { ...options, filepath: file }));
  console.log(`wrote ${relative}`);
}

const HEADER =
  "// Generated by scripts/generate-emoji-tables.mjs from emojibase-data. Do not edit.\n";

const categories = buildCategories();
const all = categories.flatMap((c) => c.emoji);
const distinct = new Set(all);
if (all.length !== TOTAL_ENTRIES || distinct.size !== DISTINCT_ENTRIES) {
  throw new Error(`catalogue holds ${all.length} entries, ${distinct.size} distinct`);
}
const keywordEmoji = [...new Set(KEYWORD_EMOJI.map(qualified))];
if (keywordEmoji.length !== KEYWORD_TABLE_SIZE) {
  throw new Error(`keyword table holds ${keywordEmoji.length} emoji`);
}
const searchOnly = keywordEmoji.filter((e) => !distinct.has(e));
console.log(`search-only emoji: ${searchOnly.join(" ")}`);

const labels = Object.fromEntries([...distinct].map((e) => [e, entryOf(e).label]));

await write(
  "catalogue/emoji/emojiCatalogue.ts",
  `${HEADER}
export interface EmojiCategory {
  name: string;
  emoji: readonly string[];
}

/** The picker's emoji categories in display order. */
export const EMOJI_CATEGORIES: readonly EmojiCategory[] = ${JSON.stringify(categories)};

/** A short English name of every emoji in the catalogue, for assistive technology. */
export const EMOJI_LABELS: Readonly<Record<string, string>> = ${JSON.stringify(labels)};
`,
);
await write(
  "catalogue/emoji/emojiKeywords.ts",
  `${HEADER}
/** Search words, English and Russian, for the emoji search knows, in search-result order. */
export const EMOJI_KEYWORDS: Readonly<Record<string, string>> = ${JSON.stringify(
    Object.fromEntries(keywordEmoji.map((e) => [e, keywordText(e)])),
  )};
`,
);
await write(
  "catalogue/emoji/countryFlags.ts",
  `${HEADER}
/** The countries whose flags the picker offers; the build ships a picture for each. */
export const COUNTRY_FLAG_CODES = ${JSON.stringify(COUNTRIES)} as const;
`,
);
