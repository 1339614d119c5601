// An account for the screen cases: made through the backend's API, then signed in through the
// program's own form.
import assert from "node:assert/strict";
import { freshProgram, waitFor } from "./harness.mjs";

export const PASSWORD = "correct horse battery";

/** A JSON call to the backend at `origin`, as the holder of `token` when given. */
export async function callApi(origin, token, path, init = {}) {
  const response = await fetch(`${origin}/api/${path}`, {
    ...init,
    headers: {
      "Content-Type": "application/json",
      ...(token && { Authorization: `Bearer ${token}` }),
    },
  });
  const text = await response.text();
  assert.ok(response.ok, `${path} answered ${response.status}: ${text}`);
  return text ? JSON.parse(text) : null;
}

/**
 * A new account in UTC with the sample data; its address, access token and whether it is through
 * onboarding. Unless `onboarded` is false it is, with areas on, so that signing in leads to the
 * track screen.
 */
export async function newAccount(origin, prefix, { onboarded = true } = {}) {
  const email = `${prefix}-${Date.now()}@example.com`;
  const {
    tokens: { access: token },
  } = await callApi(origin, null, "auth/signup/", {
    method: "POST",
    body: JSON.stringify({
      email,
      password: PASSWORD,
      password_confirm: PASSWORD,
      turnstile_token: "e2e",
      timezone: "UTC",
    }),
  });
  if (onboarded) {
    await callApi(origin, token, "auth/complete-onboarding/", {
      method: "POST",
      body: JSON.stringify({ use_areas: true }),
    });
  }
  return { email, token, onboarded };
}

/**
 * Signs `account` ({ email, onboarded }) in through the program's form and waits for the screen
 * it lands on: the track screen, or the welcome screen for an account not through onboarding
 * (which passes the track screen on its way there).
 */
export async function signInThroughForm(session, { email, onboarded = true }) {
  await session.navigate("hourloom://app/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  const landings = onboarded ? ["/track"] : ["/track", "/onboarding"];
  await waitFor(landings.join(" or "), async () => landings.includes(await session.path()));
}

/**
 * The program with a fresh profile (`env` added to its environment) and a new account (as
 * newAccount makes it) signed in through its form: what freshProgram gives, and the account.
 */
export async function signedInProgram(prefix, { env = {}, onboarded = true } = {}) {
  const program = await freshProgram(env);
  try {
    const account = await newAccount(program.origin, prefix, { onboarded });
    await signInThroughForm(program.session, account);
    return { ...program, account };
  } catch (error) {
    await program.session.close();
    throw error;
  }
}
