import { describe, expect, it } from "vitest";
import { pressAction } from "./press";

describe("pressAction", () => {
  it.each([
    ["nothing runs", null, 7, "start"],
    ["the pressed activity runs", 7, 7, "stop"],
    ["another activity runs", 3, 7, "switch"],
  ] as const)("%s: %s", (_, running, pressed, action) => {
    expect(pressAction(running, pressed)).toBe(action);
  });
});
