import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installBridge } from "../../../testing/fakeBridge";
import { NativeThemeSync } from "./NativeThemeSync";
import { prePaintTheme } from "./prePaintTheme";
import { ThemeProvider } from "./ThemeProvider";
import { useTheme } from "./themeContext";
import { toggledTheme } from "./themeRules";

let systemDark = false;
const changeListeners = new Set<() => void>();

function stubSystemAppearance() {
  vi.spyOn(window, "matchMedia").mockImplementation(
    (query) =>
      ({
        get matches() {
          return systemDark;
        },
        media: query,
        addEventListener: (_: string, listener: () => void) => changeListeners.add(listener),
        removeEventListener: (_: string, listener: () => void) => changeListeners.delete(listener),
      }) as unknown as MediaQueryList,
  );
}

const wrapper = ({ children }: { children: ReactNode }) => (
  <ThemeProvider>
    <NativeThemeSync />
    {children}
  </ThemeProvider>
);

const root = () => document.documentElement;

afterEach(() => {
  systemDark = false;
  changeListeners.clear();
  root().className = "";
});

describe("theme", () => {
  it.each([
    [null, false, "light"],
    [null, true, "dark"],
    ["system", true, "dark"],
    ["light", true, "light"],
    ["dark", false, "dark"],
    ["purple", true, "dark"],
  ])("before the first paint, stored %s with a dark system %s shows %s", (stored, dark, shown) => {
    stubSystemAppearance();
    systemDark = dark;
    if (stored !== null) localStorage.setItem("theme", stored);
    prePaintTheme();
    expect(root().classList.contains(shown)).toBe(true);
    expect(root().style.colorScheme).toBe(shown);
  });

  it.each([
    ["dark", "light"],
    ["light", "dark"],
  ] as const)("the theme buttons turn %s into %s", (shown, next) => {
    expect(toggledTheme(shown)).toBe(next);
  });

  it("follows the system while on system, and tells the native window", () => {
    stubSystemAppearance();
    const bridge = installBridge();
    const { result } = renderHook(() => useTheme(), { wrapper });
    expect(result.current).toMatchObject({ theme: "system", resolvedTheme: "light" });

    act(() => {
      systemDark = true;
      for (const listener of changeListeners) listener();
    });
    expect(result.current.resolvedTheme).toBe("dark");
    expect(root().classList.contains("dark")).toBe(true);
    expect(bridge.window.setTheme).toHaveBeenLastCalledWith("dark");
  });

  it("stores a choice and follows another window's change of the key", () => {
    stubSystemAppearance();
    const { result } = renderHook(() => useTheme(), { wrapper });
    act(() => {
      result.current.setTheme("dark");
    });
    expect(localStorage.getItem("theme")).toBe("dark");
    expect(root().classList.contains("dark")).toBe(true);

    act(() => {
      window.dispatchEvent(new StorageEvent("storage", { key: "theme", newValue: "light" }));
    });
    expect(result.current.theme).toBe("light");
    act(() => {
      window.dispatchEvent(new StorageEvent("storage", { key: "theme", newValue: null }));
    });
    expect(result.current.theme).toBe("system");
  });
});
