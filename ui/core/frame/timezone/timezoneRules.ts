import { userLanguage } from "../../locale/language";

// When the computer's time zone and the profile's count as the same, and how a zone is shown.

export const DISMISSED_KEY = "timezone_mismatch_dismissed";

const UTC_ALIASES = new Set([
  "UTC",
  "GMT",
  "Etc/GMT",
  "Etc/UTC",
  "Etc/GMT+0",
  "Etc/GMT-0",
  "Etc/GMT0",
]);

/** The zone's short offset name at `at`, for example "GMT+2"; throws for an unknown zone. */
function shortOffsetName(zone: string, at: Date, locale = "en-US"): string {
  const parts = new Intl.DateTimeFormat(locale, {
    timeZone: zone,
    timeZoneName: "shortOffset",
  }).formatToParts(at);
  const name = parts.find((part) => part.type === "timeZoneName")?.value;
  if (!name) throw new Error(`No offset name for ${zone}`);
  return name;
}

/** Equal names, two UTC aliases, or the same short offset at this moment; a failure counts as different. */
export function sameTimezone(a: string, b: string, at: Date = new Date()): boolean {
  if (a === b) return true;
  if (UTC_ALIASES.has(a) && UTC_ALIASES.has(b)) return true;
  try {
    return shortOffsetName(a, at) === shortOffsetName(b, at);
  } catch {
    return false;
  }
}

/** "Europe/New_York" → "New York (GMT-5)", the offset in the user's language. */
export function timezoneLabel(
  zone: string,
  locale: string = userLanguage(),
  at: Date = new Date(),
): string {
  const city = (zone.split("/").at(-1) ?? zone).replace(/_/g, " ");
  try {
    return `${city} (${shortOffsetName(zone, at, locale)})`;
  } catch {
    return city;
  }
}

/** The computer's IANA zone, or null when it cannot be read. */
export function computerZone(): string | null {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
  } catch {
    return null;
  }
}
