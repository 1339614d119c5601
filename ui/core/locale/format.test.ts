import { afterEach, describe, expect, it, vi } from "vitest";
import { formatDayRange, formatLongDate, formatTime } from "./format";

const MARCH_4 = new Date(2024, 2, 4, 9, 5);
const MARCH_10 = new Date(2024, 2, 10);

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("locale helpers", () => {
  it("format in the computer's language", () => {
    vi.stubGlobal("navigator", { language: "en-US" });
    expect(formatTime(MARCH_4)).toBe("9:05 AM");
    expect(formatLongDate(MARCH_4)).toBe("March 4, 2024");
    vi.stubGlobal("navigator", { language: "de-DE" });
    expect(formatLongDate(MARCH_4)).toBe("4. März 2024");
  });

  it("writes a day range as the locale does, or joins two dates without range support", () => {
    vi.stubGlobal("navigator", { language: "en-US" });
    // The locale puts thin spaces around its dash.
    expect(formatDayRange(MARCH_4, MARCH_10).replace(/\s/g, " ")).toBe("Mar 4 – 10");

    const prototype = Intl.DateTimeFormat.prototype;
    const original = Object.getOwnPropertyDescriptor(prototype, "formatRange");
    Object.defineProperty(prototype, "formatRange", { configurable: true, value: undefined });
    try {
      expect(formatDayRange(MARCH_4, MARCH_10)).toBe("Mar 4 – Mar 10");
    } finally {
      if (original) Object.defineProperty(prototype, "formatRange", original);
    }
  });
});
