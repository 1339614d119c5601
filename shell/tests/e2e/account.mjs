// An account for the screen cases: made through the backend's API with onboarding done, then
// signed in through the program's own form.
import assert from "node:assert/strict";
import { waitFor } from "./harness.mjs";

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

/** A new account in UTC, through onboarding with areas on; its address and access token. */
export async function onboardedAccount(origin, prefix) {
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
  // Onboarding done, so that signing in leads to the track screen.
  await callApi(origin, token, "auth/complete-onboarding/", {
    method: "POST",
    body: JSON.stringify({ use_areas: true }),
  });
  return { email, token };
}

/** Signs in through the program's form and waits for the track screen. */
export async function signInThroughForm(session, email) {
  await session.navigate("hourloom://app/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  await waitFor("/track", async () => (await session.path()) === "/track");
}
