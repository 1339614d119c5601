import { act, fireEvent, render, screen } from "@testing-library/react";
import { renderToStaticMarkup } from "react-dom/server";
import { FaRunning } from "react-icons/fa";
import { describe, expect, it } from "vitest";
import { ActivityIcon } from "./ActivityIcon.tsx";
import { loadIconGlyphs } from "./iconGlyphStore.ts";

describe("ActivityIcon", () => {
  it("draws the glyph of an icon key in the icon colour once the glyphs arrive", async () => {
    const { container } = render(<ActivityIcon icon="icon:running" color="#10b981" size={24} />);
    const box = container.querySelector('[data-icon="running"]');
    await act(() => loadIconGlyphs());
    const svg = box?.querySelector("svg");
    expect(svg?.getAttribute("color")).toBe("#10b981");
    const running = /d="([^"]+)"/.exec(renderToStaticMarkup(<FaRunning />))?.[1];
    expect(svg?.querySelector("path")?.getAttribute("d")).toBe(running);
  });

  it.each([
    ["icon:nosuchkey", "icon:nosuchkey"],
    ["🏳️‍🌈", "🏳️‍🌈"],
    ["💪", "💪"],
    ["Yoga", "Yoga"],
  ])("shows %s as text", (icon, text) => {
    const { container } = render(<ActivityIcon icon={icon} />);
    expect(container.textContent).toBe(text);
    expect(container.querySelector("img, svg")).toBeNull();
  });

  it("draws a country flag as its shipped picture, and as text when there is none", () => {
    render(<ActivityIcon icon="🇫🇷" />);
    const flag = screen.getByRole<HTMLImageElement>("img", { name: "🇫🇷" });
    expect(flag.getAttribute("src")).toBe("/flags/fr.svg");
    fireEvent.error(flag);
    expect(screen.queryByRole("img")).toBeNull();
    screen.getByText("🇫🇷");
  });

  it.each([null, undefined, ""])("draws nothing for %j", (icon) => {
    const { container } = render(<ActivityIcon icon={icon} />);
    expect(container.innerHTML).toBe("");
  });
});
