import { fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { IconEmojiPicker } from "./IconEmojiPicker.tsx";

function renderPicker(value: string | null, keepOpen = false) {
  const calls: string[] = [];
  const onSelect = vi.fn((chosen: string) => calls.push(`select ${chosen}`));
  const onClose = vi.fn(() => calls.push("close"));
  const colours: string[] = [];
  function Host() {
    const [color, setColor] = useState("#3b82f6");
    return (
      <IconEmojiPicker
        value={value}
        iconColor={color}
        keepOpen={keepOpen}
        onSelect={onSelect}
        onClose={onClose}
        onColorChange={(next) => {
          colours.push(next);
          setColor(next);
        }}
      />
    );
  }
  render(<Host />);
  return { calls, colours, onClose };
}

const search = (text: string) => {
  fireEvent.change(screen.getByPlaceholderText("Search icons and emojis..."), {
    target: { value: text },
  });
};

describe("IconEmojiPicker", () => {
  it("opens on the smileys without a stored icon and chooses an emoji at once, then closes", () => {
    const { calls } = renderPicker("🎾");
    expect(screen.getByRole("button", { name: "Emojis" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    expect(screen.getByRole("button", { name: "Smileys" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    expect(screen.queryByText("Icon Color")).toBeNull();
    expect(screen.queryByRole("button", { name: "Save" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Flags" }));
    fireEvent.click(screen.getByRole("button", { name: "flag: France" }));
    expect(calls).toEqual(["select 🇫🇷", "close"]);
  });

  it("stays open after a choice when asked to", () => {
    const { calls } = renderPicker(null, true);
    fireEvent.click(screen.getByRole("button", { name: "grinning face" }));
    expect(calls).toEqual(["select 😀"]);
  });

  it("selects an icon, recolours it and saves it as icon:<key> with the colour", () => {
    const { calls, colours } = renderPicker("icon:running");
    expect(screen.getByRole("button", { name: "Icons" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "running" }).getAttribute("aria-pressed")).toBe(
      "true",
    );

    fireEvent.click(screen.getByRole("button", { name: "Food" }));
    fireEvent.click(screen.getByRole("button", { name: "coffee" }));
    expect(calls).toEqual([]);
    expect(screen.getByRole("button", { name: "coffee" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    fireEvent.click(screen.getByTitle("#ef4444"));
    expect(colours).toEqual(["#ef4444"]);
    const glyph = screen.getByRole("button", { name: "coffee" }).querySelector("svg");
    expect(glyph?.getAttribute("color")).toBe("#ef4444");

    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(calls).toEqual(["select icon:coffee", "close"]);
  });

  it("asks for an icon before Save on the icons tab", () => {
    renderPicker(null);
    fireEvent.click(screen.getByRole("button", { name: "Icons" }));
    expect(screen.getByRole("button", { name: "Sports" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    screen.getByText("Select an icon above");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Save" }).disabled).toBe(true);
  });

  it("searches icons and emoji together, with limits, and says when nothing is found", () => {
    renderPicker(null);
    search("бег");
    const icons = screen.getByRole("region", { name: "Icons" });
    within(icons).getByRole("button", { name: "running" });
    expect(screen.queryByText("Icon Color")).toBeNull();
    fireEvent.click(within(icons).getByRole("button", { name: "running" }));
    screen.getByText("Icon Color");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Save" }).disabled).toBe(false);

    search("a");
    expect(
      within(screen.getByRole("region", { name: "Icons" })).getAllByRole("button"),
    ).toHaveLength(18);
    screen.getByText(/^\+\d+ more icons$/);
    expect(
      within(screen.getByRole("region", { name: "Emojis" })).getAllByRole("button"),
    ).toHaveLength(24);
    screen.getByText(/^\+\d+ more emojis$/);

    search("zzqx");
    screen.getByText('No results found for "zzqx"');
    fireEvent.click(screen.getByRole("button", { name: "Clear search" }));
    screen.getByRole("button", { name: "Smileys" });
  });

  it("switching tabs clears the search and starts at the tab's first category", () => {
    renderPicker("icon:coffee");
    fireEvent.click(screen.getByRole("button", { name: "Food" }));
    search("кофе");
    fireEvent.click(screen.getByRole("button", { name: "Emojis" }));
    expect(screen.getByPlaceholderText<HTMLInputElement>("Search icons and emojis...").value).toBe(
      "",
    );
    expect(screen.getByRole("button", { name: "Smileys" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    fireEvent.click(screen.getByRole("button", { name: "Icons" }));
    expect(screen.getByRole("button", { name: "Sports" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
  });

  it("moves the focus through a grid with the arrow keys, Home and End", () => {
    renderPicker("icon:running");
    const grid = screen.getByRole("group", { name: "Sports" });
    const cells = within(grid).getAllByRole("button");
    const press = (key: string) => {
      fireEvent.keyDown(document.activeElement ?? document.body, { key });
      return cells.indexOf(document.activeElement as HTMLElement);
    };
    cells[0]?.focus();
    expect(["ArrowRight", "End", "ArrowRight", "ArrowLeft", "Home"].map(press)).toEqual([
      1,
      cells.length - 1,
      cells.length - 1,
      cells.length - 2,
      0,
    ]);
  });

  it("closes from its header", () => {
    const { onClose } = renderPicker(null);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
