import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { PeriodNavigator, type PeriodNavigatorProps } from "./PeriodNavigator";
import { PeriodNavigatorCustomRange } from "./PeriodNavigatorCustomRange";
import { dateLabel, type PeriodMode } from "./PeriodNavigatorLabel";

const TUESDAY = new Date(2024, 2, 5, 12, 0);

/** The locale writes ranges with thin spaces. */
const spaced = (text: string | null | undefined) => text?.replace(/\u2009/g, " ");

function renderBar(props: Partial<PeriodNavigatorProps> = {}) {
  const actions = {
    onPrevious: vi.fn(),
    onNext: vi.fn(),
    onToday: vi.fn(),
    onModeChange: vi.fn(),
  };
  render(
    <PeriodNavigator
      date={TUESDAY}
      mode="day"
      nextDisabled={false}
      todayDisabled={false}
      weekStartDay={1}
      {...actions}
      {...props}
    />,
  );
  return actions;
}

describe("the period bar's date label", () => {
  it.each<[PeriodMode, number, string]>([
    ["day", 1, "Tue Mar 5, 2024"],
    ["week", 1, "Mar 4 – 10, 2024"],
    ["week", 0, "Mar 3 – 9, 2024"],
    ["month", 1, "March 2024"],
    ["quarter", 1, "Q1 Jan – Mar, 2024"],
    ["year", 1, "2024"],
  ])("in %s mode (week start %i) reads %j", (mode, weekStart, text) => {
    const label = dateLabel(TUESDAY, mode, weekStart);
    expect(spaced([label?.lead, label?.rest].filter(Boolean).join(" "))).toBe(text);
  });

  it("writes a week over the year's end with both years, once each", () => {
    expect(spaced(dateLabel(new Date(2024, 11, 31), "week", 1)?.rest)).toBe(
      "Dec 30, 2024 – Jan 5, 2025",
    );
  });
});

describe("the period bar", () => {
  it("moves back, forward and to the present, naming the period it moves by", () => {
    const actions = renderBar({ mode: "week" });
    fireEvent.click(screen.getByRole("button", { name: "Previous week" }));
    fireEvent.click(screen.getByRole("button", { name: "Next week" }));
    fireEvent.click(screen.getByRole("button", { name: /^Mar 4\s–\s10, 2024 This week$/ }));
    expect(actions.onPrevious).toHaveBeenCalledTimes(1);
    expect(actions.onNext).toHaveBeenCalledTimes(1);
    expect(actions.onToday).toHaveBeenCalledTimes(1);
  });

  it("shows the present period without a way to today, and with next greyed", () => {
    renderBar({ nextDisabled: true, todayDisabled: true });
    expect(screen.getByRole("button", { name: "Next day" }).hasAttribute("disabled")).toBe(true);
    expect(screen.getByText("Tue").closest("button")).toBeNull();
    expect(screen.queryByText("Today")).toBeNull();
  });

  it("offers the given modes in its pill and reports the one chosen", () => {
    const actions = renderBar({
      mode: "month",
      modes: ["day", "week", "month", "quarter", "year", "custom"],
    });
    fireEvent.keyDown(screen.getByRole("button", { name: "Period: Month" }), { key: "Enter" });
    const choices = screen.getAllByRole("menuitemradio");
    expect(choices.map((choice) => choice.textContent)).toEqual([
      "Day",
      "Week",
      "Month",
      "Quarter",
      "Year",
      "Custom",
    ]);
    expect(screen.getByRole("menuitemradio", { name: "Month" }).getAttribute("aria-checked")).toBe(
      "true",
    );
    fireEvent.click(screen.getByRole("menuitemradio", { name: "Quarter" }));
    expect(actions.onModeChange).toHaveBeenCalledWith("quarter");
  });

  it("hides the pill when asked and offers fullscreen only with an action for it", () => {
    const onFullscreen = vi.fn();
    renderBar({ hideModeSwitcher: true, onFullscreen });
    expect(screen.queryByRole("button", { name: /^Period/ })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Fullscreen" }));
    expect(onFullscreen).toHaveBeenCalledTimes(1);
  });

  it("shows a custom period's own label without previous and next", () => {
    renderBar({ mode: "custom", customLabel: <span>Mar 1 — Mar 9</span> });
    expect(screen.getByText("Mar 1 — Mar 9")).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^(Previous|Next)/ })).toBeNull();
  });
});

describe("the custom period's days", () => {
  it("picks the first day on a calendar and closes it", () => {
    const onStartChange = vi.fn();
    render(
      <PeriodNavigatorCustomRange
        start={null}
        end={new Date(2024, 2, 9)}
        onStartChange={onStartChange}
        onEndChange={vi.fn()}
        weekStartDay={1}
      />,
    );
    expect(screen.getByRole("button", { name: "End: Mar 9" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Start" }));
    const grid = screen.getByRole("grid");
    const headers = grid.querySelectorAll("th");
    expect(headers[0]?.getAttribute("aria-label")).toBe("Monday");
    fireEvent.click(screen.getByRole("button", { name: /^(Today, )?\w+, \w+ 15th, \d{4}/ }));
    expect(onStartChange).toHaveBeenCalledTimes(1);
    expect((onStartChange.mock.calls[0]?.[0] as Date).getDate()).toBe(15);
    expect(screen.queryByRole("grid")).toBeNull();
  });

  it("opens the last day's calendar on the first day's month with that day marked", () => {
    render(
      <PeriodNavigatorCustomRange
        start={new Date(2024, 2, 9)}
        end={null}
        onStartChange={vi.fn()}
        onEndChange={vi.fn()}
        weekStartDay={1}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "End" }));
    const marked = screen.getByRole("button", { name: /March 9th, 2024, chosen start$/ });
    expect(marked.closest("td")?.className).toContain("hl-calendar-other");
  });
});
