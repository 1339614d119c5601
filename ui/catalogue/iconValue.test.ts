import { describe, expect, it } from "vitest";
import { countryFlagCode } from "./flags.ts";
import { FaRunning } from "react-icons/fa";
import { ICON_GLYPHS } from "./iconGlyphs.ts";
import { iconKeyOf } from "./iconKeys.ts";

describe("an icon value's glyph", () => {
  it.each([
    ["icon:running", FaRunning],
    ["icon:d20", ICON_GLYPHS.d20],
    ["icon:mapmarker", ICON_GLYPHS.mapmarker],
    ["icon:unknownkey", null],
    ["icon:Running", null],
    ["icon:", null],
    ["running", null],
    [" icon:running", null],
    ["🏃", null],
    ["", null],
    [null, null],
    [undefined, null],
  ])("%j gives the right glyph or none", (value, glyph) => {
    const key = iconKeyOf(value);
    expect(key === null ? null : ICON_GLYPHS[key]).toBe(glyph);
  });
});

describe("countryFlagCode", () => {
  it.each([
    ["🇫🇷", "fr"],
    ["🇺🇸", "us"],
    ["🇦🇿", "az"],
    ["🇫🇷 Paris", "fr"],
    ["🏳️‍🌈", null], // rainbow
    ["🏳️‍⚧️", null], // transgender
    ["🏴‍☠️", null], // pirate
    ["🏁", null],
    ["🚩", null],
    ["🏳️", null],
    ["🏴", null],
    ["🏴󠁧󠁢󠁳󠁣󠁴󠁿", null], // Scotland: a tag sequence, not two letters
    ["🇫", null], // a lone letter is two code units
    ["🇫x", null],
    ["⚽", null],
    ["icon:running", null],
    ["", null],
    [null, null],
  ])("%j gives %j", (value, code) => {
    expect(countryFlagCode(value)).toBe(code);
  });
});
