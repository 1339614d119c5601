import type { LocalDate } from "../records";

const pad = (value: number) => String(value).padStart(2, "0");

/** The local calendar day of an instant, "yyyy-MM-dd". */
export function toLocalDate(instant: number | Date): LocalDate {
  const day = new Date(instant);
  return `${String(day.getFullYear())}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}
