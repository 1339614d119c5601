// @ts-check
// Accounts made and used straight through the backend's API, as another device would: one
// module for the browser suite, the desktop suite, the screenshot runs and the benchmarks, so
// that they all sign up and call the backend the same way. Plain JavaScript, typed for tsc.

/** Every account these make has this password. */
export const PASSWORD = "correct horse battery";

let made = 0;

/** A new address for every account a run makes; `prefix` tells which run made it. */
export function newEmail(prefix = "user") {
  made += 1;
  return `${prefix}-${String(Date.now())}-${String(made)}@example.com`;
}

/**
 * One request to the backend at `origin` (`path` below /api/), as the holder of `token` when
 * given; its JSON answer (null for an empty one). Fails on an error answer.
 * @template T
 * @param {string} origin
 * @param {string} path
 * @param {RequestInit & { token?: string | null }} [init]
 * @returns {Promise<T>}
 */
export async function call(origin, path, init = {}) {
  const { token, ...request } = init;
  /** @type {Record<string, string>} */
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(`${origin}/api/${path}`, { ...request, headers });
  const text = await response.text();
  if (!response.ok) throw new Error(`${path} answered ${String(response.status)}: ${text}`);
  return JSON.parse(text || "null");
}

/**
 * Makes an account with the sample data in `timezone`; its access token. Unless `onboarded` is
 * false it has been through onboarding with the areas on, so that signing in leads to the track
 * screen.
 * @param {string} origin
 * @param {string} email
 * @param {{ timezone?: string, onboarded?: boolean }} [options]
 * @returns {Promise<string>}
 */
export async function signUp(origin, email, { timezone = "UTC", onboarded = true } = {}) {
  /** @type {{ tokens: { access: string } }} */
  const answer = await call(origin, "auth/signup/", {
    method: "POST",
    body: JSON.stringify({
      email,
      password: PASSWORD,
      password_confirm: PASSWORD,
      turnstile_token: "test",
      timezone,
    }),
  });
  const token = answer.tokens.access;
  if (onboarded) {
    await call(origin, "auth/complete-onboarding/", {
      method: "POST",
      token,
      body: JSON.stringify({ use_areas: true }),
    });
  }
  return token;
}

/**
 * A new account as signUp makes it, with a new address that begins with `prefix`.
 * @param {string} origin
 * @param {{ prefix?: string, timezone?: string, onboarded?: boolean }} [options]
 * @returns {Promise<{ email: string, token: string, onboarded: boolean }>}
 */
export async function newAccount(origin, { prefix, timezone, onboarded = true } = {}) {
  const email = newEmail(prefix);
  const token = await signUp(origin, email, { timezone, onboarded });
  return { email, token, onboarded };
}

/**
 * A new access token for the account of `email`.
 * @param {string} origin
 * @param {string} email
 * @returns {Promise<string>}
 */
export async function signIn(origin, email) {
  /** @type {{ tokens: { access: string } }} */
  const answer = await call(origin, "auth/login/", {
    method: "POST",
    body: JSON.stringify({ email, password: PASSWORD }),
  });
  return answer.tokens.access;
}
