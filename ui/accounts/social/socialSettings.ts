import {
  APPLE_AUTH_URL,
  APPLE_SERVICE_ID,
  GOOGLE_AUTH_URL,
  GOOGLE_CLIENT_ID,
  PUBLIC_WEB_ORIGIN,
} from "../../core/settings";

/**
 * The build settings the two providers need (CMake cache variables HOURLOOM_UI_<NAME>, passed
 * to the UI build as VITE_HOURLOOM_<NAME>): Google is offered with GOOGLE_CLIENT_ID, Apple with
 * APPLE_SERVICE_ID and PUBLIC_WEB_ORIGIN.
 */
export interface SocialSettings {
  googleClientId: string;
  googleAuthUrl: string;
  appleServiceId: string;
  appleAuthUrl: string;
  /** Apple redirects here; the sign-in window stops at the first address under it. */
  publicWebOrigin: string;
}

export const BUILD_SOCIAL_SETTINGS: SocialSettings = {
  googleClientId: GOOGLE_CLIENT_ID,
  googleAuthUrl: GOOGLE_AUTH_URL,
  appleServiceId: APPLE_SERVICE_ID,
  appleAuthUrl: APPLE_AUTH_URL,
  publicWebOrigin: PUBLIC_WEB_ORIGIN,
};

function isWebAddress(text: string): boolean {
  try {
    const { protocol } = new URL(text);
    return protocol === "https:" || protocol === "http:";
  } catch {
    return false;
  }
}

// An empty client identifier opens a provider page that can only fail, and an empty redirect
// prefix matches the sign-in window's very first page, which then closes at once.

/** Why Google sign-in cannot start with these settings; null when it can. */
export function googleUnavailable(settings: SocialSettings): string | null {
  if (settings.googleClientId.trim() === "")
    return "Google sign-in is not set up in this build (no client identifier)";
  return null;
}

/** Why Apple sign-in cannot start with these settings; null when it can. */
export function appleUnavailable(settings: SocialSettings): string | null {
  if (settings.appleServiceId.trim() === "")
    return "Apple sign-in is not set up in this build (no service identifier)";
  if (!isWebAddress(settings.publicWebOrigin.trim()))
    return "Apple sign-in is not set up in this build (no redirect address)";
  return null;
}

/** The providers whose buttons are drawn. */
export function offeredProviders(settings: SocialSettings): { google: boolean; apple: boolean } {
  return {
    google: googleUnavailable(settings) === null,
    apple: appleUnavailable(settings) === null,
  };
}
