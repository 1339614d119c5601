// Build settings. They arrive as Vite env values at build time and are never read at run time.

function setting(value: string | undefined, fallback: string): string {
  return value === undefined || value === "" ? fallback : value;
}

const env = import.meta.env;

export const CLIENT_VERSION = "1.25.0";

/** Backend origin without a trailing "/"; the shell may publish another one at run time. */
export const BACKEND_ORIGIN = setting(env.VITE_HOURLOOM_BACKEND_ORIGIN, "http://127.0.0.1:21850")
  .trim()
  .replace(/\/+$/, "");

export const GOOGLE_CLIENT_ID = setting(env.VITE_HOURLOOM_GOOGLE_CLIENT_ID, "");
export const GOOGLE_AUTH_URL = setting(
  env.VITE_HOURLOOM_GOOGLE_AUTH_URL,
  "https://accounts.google.com/o/oauth2/v2/auth",
);
export const APPLE_SERVICE_ID = setting(env.VITE_HOURLOOM_APPLE_SERVICE_ID, "");
export const APPLE_AUTH_URL = setting(
  env.VITE_HOURLOOM_APPLE_AUTH_URL,
  "https://appleid.apple.com/auth/authorize",
);
export const PUBLIC_WEB_ORIGIN = setting(env.VITE_HOURLOOM_PUBLIC_WEB_ORIGIN, "");
export const TURNSTILE_SITE_KEY = setting(env.VITE_HOURLOOM_TURNSTILE_SITE_KEY, "");
export const CLARITY_ID = setting(env.VITE_HOURLOOM_CLARITY_ID, "");
export const FLAG_URL = setting(env.VITE_HOURLOOM_FLAG_URL, "/flags/{code}.svg");
