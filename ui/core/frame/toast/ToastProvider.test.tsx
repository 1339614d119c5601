import { act, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ToastProvider } from "./ToastProvider";
import { useToast } from "./useToast";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

function Notify({ message, variant }: { message: string; variant?: "success" | "error" }) {
  const { showToast } = useToast();
  return (
    <button
      type="button"
      onClick={() => {
        showToast(message, variant);
      }}
    >
      {message}
    </button>
  );
}

describe("notices", () => {
  it("keep each notice 4 s from its own start, newest last", () => {
    render(
      <ToastProvider>
        <Notify message="Activity created" variant="success" />
        <Notify message="Failed to delete activity" variant="error" />
      </ToastProvider>,
    );
    const shown = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);

    act(() => {
      screen.getByRole("button", { name: "Activity created" }).click();
      vi.advanceTimersByTime(1_000);
      screen.getByRole("button", { name: "Failed to delete activity" }).click();
    });
    expect(shown()).toEqual(["Activity created", "Failed to delete activity"]);
    expect(screen.getAllByRole("alert")[1]?.getAttribute("data-variant")).toBe("error");

    act(() => {
      vi.advanceTimersByTime(2_999);
    });
    expect(shown()).toHaveLength(2);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(shown()).toEqual(["Failed to delete activity"]);
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    expect(shown()).toEqual([]);
  });

  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useToast())).toThrow(
      "useToast must be used within ToastProvider",
    );
  });
});
