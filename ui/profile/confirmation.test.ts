import { describe, expect, it } from "vitest";
import { isConfirmed } from "./confirmation";

describe("the confirmation word", () => {
  it.each([
    ["delete", true],
    ["Delete", false],
    ["DELETE", false],
    [" delete", false],
    ["delete ", false],
    ["delet", false],
    ["", false],
  ])("%j confirms: %s", (typed, confirmed) => {
    expect(isConfirmed(typed)).toBe(confirmed);
  });
});
