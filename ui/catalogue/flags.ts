import { FLAG_URL } from "../core/settings.ts";

const REGIONAL_A = 0x1f1e6;
const REGIONAL_Z = 0x1f1ff;

function isRegionalIndicator(codePoint: number | undefined): codePoint is number {
  return codePoint !== undefined && codePoint >= REGIONAL_A && codePoint <= REGIONAL_Z;
}

/**
 * The lower-case country code of a value that starts with a country flag (two regional
 * indicator letters), else null. Special flags (white, pirate, rainbow, ...) are built from
 * other code points and so are never country flags.
 */
export function countryFlagCode(value: string | null | undefined): string | null {
  if (value == null || value.length < 4) return null;
  const first = value.codePointAt(0);
  const second = value.codePointAt(2);
  if (!isRegionalIndicator(first) || !isRegionalIndicator(second)) return null;
  return String.fromCharCode(first - REGIONAL_A + 97, second - REGIONAL_A + 97);
}

/** Where the picture of a country's flag is served (an embedded image, never a remote one). */
export function flagImageUrl(code: string): string {
  return FLAG_URL.replace("{code}", code);
}
