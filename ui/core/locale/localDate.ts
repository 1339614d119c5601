import type { LocalDate } from "../records";

const pad = (value: number) => String(value).padStart(2, "0");

/** The local calendar day of an instant, "yyyy-MM-dd". */
export function toLocalDate(instant: number | Date): LocalDate {
  const day = new Date(instant);
  return `${String(day.getFullYear())}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

/** Local midnight of a "yyyy-MM-dd" text; null for anything else (a 30 February too). */
export function parseLocalDate(text: string | null | undefined): Date | null {
  const match = text ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(text) : null;
  if (!match) return null;
  const [year, month, date] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const day = new Date(year, month, date);
  // The platform rolls a 30 February over into March; such a text is no date.
  const same = day.getFullYear() === year && day.getMonth() === month && day.getDate() === date;
  return same ? day : null;
}
