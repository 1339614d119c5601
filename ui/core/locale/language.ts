// The one place that decides which language dates and times are written in. The web view
// reports the system's language as it stands; under a POSIX locale such as "C.UTF-8" that is
// "C", which every `Intl` formatter refuses with a RangeError.

const FALLBACK_LANGUAGE = "en-US";

const checked = new Map<string, string | undefined>();

/** The reported language as a tag the platform formats with, or undefined when refused. */
function reportedLanguage(reported: string | null | undefined): string | undefined {
  // Every date written asks; the platform's answer for a tag never changes.
  const key = reported ?? "";
  if (checked.has(key)) return checked.get(key);
  const usable = checkLanguage(reported);
  checked.set(key, usable);
  return usable;
}

function checkLanguage(reported: string | null | undefined): string | undefined {
  // POSIX names ("de_DE.UTF-8", "sr_RS@latin") carry a code set and a modifier tags do not.
  const tag = (reported ?? "").trim().split(/[.@]/)[0]?.replace(/_/g, "-") ?? "";
  if (tag === "" || /^(c|posix)$/i.test(tag)) return undefined;
  try {
    return Intl.DateTimeFormat.supportedLocalesOf([tag])[0];
  } catch {
    return undefined;
  }
}

/** The reported language as a tag the platform formats with, else "en-US". */
function usableLanguage(reported: string | null | undefined): string {
  return reportedLanguage(reported) ?? FALLBACK_LANGUAGE;
}

const navigatorLanguage = () => (typeof navigator === "undefined" ? undefined : navigator.language);

/** The computer's language, as every locale-aware helper uses it. */
export function userLanguage(): string {
  return usableLanguage(navigatorLanguage());
}

/** The computer's language when it names one; a "C" locale tells nothing (week rules). */
export function userLanguageIfKnown(): string | undefined {
  return reportedLanguage(navigatorLanguage());
}
