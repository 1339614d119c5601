// The one place that decides which language dates and times are written in. The web view
// reports the system's language as it stands; under a POSIX locale such as "C.UTF-8" that is
// "C", which every `Intl` formatter refuses with a RangeError.

export const FALLBACK_LANGUAGE = "en-US";

/** The reported language as a tag the platform formats with, else "en-US". */
export function usableLanguage(reported: string | null | undefined): string {
  // POSIX names ("de_DE.UTF-8", "sr_RS@latin") carry a code set and a modifier tags do not.
  const tag = (reported ?? "").trim().split(/[.@]/)[0]?.replace(/_/g, "-") ?? "";
  if (tag === "" || /^(c|posix)$/i.test(tag)) return FALLBACK_LANGUAGE;
  try {
    return Intl.DateTimeFormat.supportedLocalesOf([tag])[0] ?? FALLBACK_LANGUAGE;
  } catch {
    return FALLBACK_LANGUAGE;
  }
}

/** The computer's language, as every locale-aware helper uses it. */
export function userLanguage(): string {
  return usableLanguage(typeof navigator === "undefined" ? undefined : navigator.language);
}
