// The history's address: which mode and day it shows, how the period bar moves, and the
// address each period is written under. Days are local "yyyy-MM-dd" texts.
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import { periodContainsToday, shiftPeriod } from "../../core/locale/periods";
import type { LocalDate } from "../../core/records";

export type HistoryMode = "day" | "week" | "month" | "year";

const HISTORY_MODES: readonly HistoryMode[] = ["day", "week", "month", "year"];

export const HISTORY_PATH = "/history";

export function parseMode(text: string | null | undefined): HistoryMode | null {
  return HISTORY_MODES.find((mode) => mode === text) ?? null;
}

/** Whether the period of `mode` that holds `date` is the current one. */
export function containsToday(
  mode: HistoryMode,
  date: LocalDate,
  weekStartDay: number,
  now: number,
): boolean {
  const day = parseLocalDate(date);
  return day !== null && periodContainsToday(day, mode, weekStartDay, new Date(now));
}

/** The address of a period: the bare mode for the current one, else with its date. */
export function historyAddress(
  mode: HistoryMode,
  date: LocalDate,
  weekStartDay: number,
  now: number,
): string {
  const current = containsToday(mode, date, weekStartDay, now);
  const query = [...(mode === "day" ? [] : [`mode=${mode}`]), ...(current ? [] : [`date=${date}`])];
  return query.length === 0 ? HISTORY_PATH : `${HISTORY_PATH}?${query.join("&")}`;
}

/** What the view shows: the mode, the day, and whether it moves on to the new day at midnight. */
export interface HistoryPosition {
  mode: HistoryMode;
  date: LocalDate;
  followToday: boolean;
}

/** The position an address opens with; without a mode in it, the stored one. */
export function initialPosition(
  search: string,
  storedMode: HistoryMode | null,
  now: number,
): HistoryPosition {
  const query = new URLSearchParams(search);
  const date = parseLocalDate(query.get("date"));
  return {
    mode: parseMode(query.get("mode")) ?? storedMode ?? "day",
    date: date ? toLocalDate(date) : toLocalDate(now),
    // An invalid date is ignored as if the address had none.
    followToday: date === null,
  };
}

/**
 * The position after the user's own move through the address (back, forward, a link): a valid
 * mode or none (day) sets the mode, a valid date sets the day, no date selects today; an invalid
 * value keeps what was shown.
 */
export function positionFromAddress(
  search: string,
  current: HistoryPosition,
  now: number,
): HistoryPosition {
  const query = new URLSearchParams(search);
  const modeText = query.get("mode");
  const mode = modeText === null ? "day" : (parseMode(modeText) ?? current.mode);
  if (!query.has("date")) return { mode, date: toLocalDate(now), followToday: true };
  const date = parseLocalDate(query.get("date"));
  if (!date) return { ...current, mode };
  const day = toLocalDate(date);
  return { mode, date: day, followToday: day === current.date ? current.followToday : false };
}

export type PeriodMove = "previous" | "next" | "today";

/** Where previous, next and today lead, and whether the view then follows today. */
export function movePeriod(
  position: HistoryPosition,
  move: PeriodMove,
  weekStartDay: number,
  now: number,
): HistoryPosition {
  const { mode } = position;
  if (move === "today") return { mode, date: toLocalDate(now), followToday: true };
  const day = parseLocalDate(position.date) ?? new Date(now);
  const date = toLocalDate(shiftPeriod(day, mode, move === "next" ? 1 : -1));
  const followToday = move === "next" && containsToday(mode, date, weekStartDay, now);
  return { mode, date, followToday };
}

/** The view at midnight: a view that follows today moves on to the new day. */
export function followedToday(position: HistoryPosition, now: number): HistoryPosition {
  const today = toLocalDate(now);
  if (!position.followToday || position.date === today) return position;
  return { ...position, date: today };
}
