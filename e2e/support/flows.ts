import type { Page } from "playwright-core";
import { PASSWORD } from "./account.mjs";

/** Signs in through the form and waits for the track screen. */
export async function signInThroughForm(page: Page, origin: string, email: string): Promise<void> {
  await page.goto(`${origin}/signin`);
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign In", exact: true }).click();
  await page.waitForURL(`${origin}/track`);
  await page.getByRole("heading", { name: "Track Activities" }).waitFor();
}

/**
 * Forgets the session and preferences a previous test left in the profile. It does so from a
 * plain file of the same origin, so that no app starts (and opens a live channel) meanwhile.
 */
export async function forgetSession(page: Page, origin: string): Promise<void> {
  await page.goto(`${origin}/favicon.svg`);
  await page.evaluate(() => {
    localStorage.clear();
    sessionStorage.clear();
  });
}
