/** Offset-only zones such as "+05:30" mean nothing to the backend; they are sent as "UTC". */
export function wireTimezone(zone: string): string {
  return /^[+-]\d/.test(zone) ? "UTC" : zone;
}

/** The computer's time zone as the backend should store it. */
export function computerTimezone(): string {
  return wireTimezone(Intl.DateTimeFormat().resolvedOptions().timeZone);
}
