import type { KeyboardEvent } from "react";

const STEPS: Record<string, "left" | "right" | "up" | "down" | "first" | "last"> = {
  ArrowLeft: "left",
  ArrowRight: "right",
  ArrowUp: "up",
  ArrowDown: "down",
  Home: "first",
  End: "last",
};

/**
 * Arrow keys, Home and End move the focus between the buttons of a wrapping grid, so a long
 * grid is crossed without tabbing through every cell. Rows are read from the laid-out page.
 */
export function moveFocusInGrid(event: KeyboardEvent<HTMLElement>): void {
  const step = STEPS[event.key];
  if (step === undefined) return;
  const cells = [...event.currentTarget.querySelectorAll<HTMLElement>("button")];
  const from = cells.indexOf(event.target as HTMLElement);
  if (from < 0) return;
  const firstTop = cells[0]?.offsetTop ?? 0;
  const columns = Math.max(1, cells.filter((cell) => cell.offsetTop === firstTop).length);
  const to = {
    left: from - 1,
    right: from + 1,
    up: from - columns,
    down: from + columns,
    first: 0,
    last: cells.length - 1,
  }[step];
  const target = cells[to];
  if (target === undefined) return;
  event.preventDefault();
  target.focus();
}
