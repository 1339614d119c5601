import { describe, expect, it } from "vitest";
import { makeToken } from "../../testing/tokens";
import { decodeToken, isTokenExpired } from "./tokenPayload";

const NOW = Date.UTC(2024, 2, 5, 12, 0, 0);
const nowSeconds = NOW / 1000;

describe("decodeToken", () => {
  it("reads the payload as base64url-encoded UTF-8 JSON", () => {
    // "ü" and "?" exercise the "-" and "_" of the URL-safe alphabet and multi-byte text.
    const token = makeToken({ name: "Jürgen ???", exp: 1 });
    expect(decodeToken(token)).toEqual({ name: "Jürgen ???", exp: 1 });
  });

  it("fails for a token without a payload part", () => {
    expect(() => decodeToken("onlyonepart")).toThrow();
  });
});

describe("isTokenExpired", () => {
  it.each([
    ["exp one second ago", makeToken({ exp: nowSeconds - 1 }), true],
    ["exp one second ahead", makeToken({ exp: nowSeconds + 1 }), false],
    ["exp exactly now", makeToken({ exp: nowSeconds }), false],
    ["no exp claim", makeToken({ sub: "1" }), false],
    ["only one part", "abc", true],
    ["payload not base64", "a.!!!.c", true],
    ["payload not JSON", `a.${btoa("not json")}.c`, true],
    ["payload not an object", `a.${btoa("42")}.c`, true],
    ["exp not a number", makeToken({ exp: "soon" }), true],
  ])("%s → %s", (_, token, expired) => {
    expect(isTokenExpired(token, NOW)).toBe(expired);
  });
});
