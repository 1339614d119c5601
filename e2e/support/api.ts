// A second client that speaks to the backend directly, as another device would.

export const PASSWORD = "correct horse battery";

let accounts = 0;

/** A new address for every account a test run makes. */
export function newEmail(): string {
  accounts += 1;
  return `user${String(Date.now())}-${String(accounts)}@example.com`;
}

/** One request to the backend as the account `token` (or anonymously); fails on an error answer. */
export async function call<T>(
  origin: string,
  path: string,
  init: RequestInit & { token?: string } = {},
) {
  const headers: Record<string, string> = { "Content-Type": "application/json" };
  if (init.token) headers.Authorization = `Bearer ${init.token}`;
  const response = await fetch(`${origin}/api/${path}`, { ...init, headers });
  const text = await response.text();
  if (!response.ok) throw new Error(`${path} answered ${String(response.status)}: ${text}`);
  return (text ? JSON.parse(text) : null) as T;
}

interface AuthAnswer {
  tokens: { access: string; refresh: string };
}

/**
 * Makes an account (it starts with the sample data). Unless `onboarded` is false it has been
 * through onboarding, so that signing in leads to the track screen.
 */
export async function signUp(
  origin: string,
  email: string,
  timezone = "UTC",
  { onboarded = true }: { onboarded?: boolean } = {},
): Promise<string> {
  const answer = await call<AuthAnswer>(origin, "auth/signup/", {
    method: "POST",
    body: JSON.stringify({
      email,
      password: PASSWORD,
      password_confirm: PASSWORD,
      turnstile_token: "e2e",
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

export async function signIn(origin: string, email: string): Promise<string> {
  const answer = await call<AuthAnswer>(origin, "auth/login/", {
    method: "POST",
    body: JSON.stringify({ email, password: PASSWORD }),
  });
  return answer.tokens.access;
}

/** Starts tracking an activity of the account, making one when the catalogue has none. */
export async function startTrackingSomething(origin: string, token: string): Promise<void> {
  const activities = await call<{ id: number; trackable: boolean }[]>(origin, "activities/", {
    token,
  });
  const activity =
    activities.find((candidate) => candidate.trackable) ??
    (await call<{ id: number }>(origin, "activities/", {
      method: "POST",
      token,
      body: JSON.stringify({ name: "Reading", trackable: true }),
    }));
  await call(origin, "time-tracking/start/", {
    method: "POST",
    token,
    body: JSON.stringify({ activity_id: activity.id }),
  });
}
