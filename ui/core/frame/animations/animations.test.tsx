import { act, render, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setPageVisibility } from "../../../testing/pageVisibility";
import { PageVisibilityProvider } from "./PageVisibilityProvider";
import { REDUCED_ANIMATIONS_KEY } from "./reducedAnimationsSetting";
import { useReducedAnimations, useReducedAnimationsValue } from "./useReducedAnimations";

const rootClasses = () => document.documentElement.classList;

afterEach(() => {
  setPageVisibility("visible");
  document.documentElement.className = "";
});

describe("page visibility and reduced animations", () => {
  it("marks the root while the page is hidden and applies a stored reduction at start", () => {
    localStorage.setItem(REDUCED_ANIMATIONS_KEY, "true");
    render(
      <PageVisibilityProvider>
        <p>screen</p>
      </PageVisibilityProvider>,
    );
    expect(rootClasses().contains("reduced-animations")).toBe(true);
    act(() => {
      setPageVisibility("hidden");
    });
    expect(rootClasses().contains("page-hidden")).toBe(true);
    act(() => {
      setPageVisibility("visible");
    });
    expect(rootClasses().contains("page-hidden")).toBe(false);
  });

  it("writes an explicit value when first used and keeps the key, class and readers in step", () => {
    const setting = renderHook(() => useReducedAnimations());
    const reader = renderHook(() => useReducedAnimationsValue());
    expect(localStorage.getItem(REDUCED_ANIMATIONS_KEY)).toBe("false");

    act(() => {
      setting.result.current.toggle();
    });
    expect(setting.result.current.isReduced).toBe(true);
    expect(reader.result.current).toBe(true);
    expect(localStorage.getItem(REDUCED_ANIMATIONS_KEY)).toBe("true");
    expect(rootClasses().contains("reduced-animations")).toBe(true);

    act(() => {
      localStorage.setItem(REDUCED_ANIMATIONS_KEY, "false");
      window.dispatchEvent(new StorageEvent("storage", { key: REDUCED_ANIMATIONS_KEY }));
    });
    expect(reader.result.current).toBe(false);
  });
});
