// The add dialog's times: the selected day with the entered times of day, in local time.
import { parseLocalDate } from "../../core/locale/localDate";
import type { LocalDate } from "../../core/records";

export const DEFAULT_START = "09:00";
export const DEFAULT_END = "10:00";

export interface ManualTimes {
  start: number;
  end: number;
  /** Whole minutes from start to end; only meaningful when `valid`. */
  minutes: number;
  /** The end is after the start (an entry cannot run past midnight from the dialog). */
  valid: boolean;
}

function instantOn(day: Date, time: string): number {
  const match = /^(\d{1,2}):(\d{2})$/.exec(time);
  if (!match) return Number.NaN;
  const at = new Date(day);
  at.setHours(Number(match[1]), Number(match[2]), 0, 0);
  return at.getTime();
}

export function manualTimes(day: LocalDate, startText: string, endText: string): ManualTimes {
  const midnight = parseLocalDate(day);
  const start = midnight ? instantOn(midnight, startText) : Number.NaN;
  const end = midnight ? instantOn(midnight, endText) : Number.NaN;
  const valid = end > start;
  return { start, end, minutes: valid ? Math.floor((end - start) / 60_000) : 0, valid };
}
