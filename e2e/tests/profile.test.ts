import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { PASSWORD, newEmail, signIn, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

/** A new account (with the sample catalogue), signed in through the form, on the profile. */
async function openProfile(page: Page): Promise<string> {
  const email = newEmail();
  await signUp(suite.server.origin, email);
  await signInThroughForm(page, suite.server.origin, email);
  await page.goto(`${suite.server.origin}/profile`);
  await page.getByRole("main").getByText("Email address").waitFor();
  return email;
}

/** What the backend holds for the account at `path`, read as another device would. */
async function stored(token: string, path: string): Promise<unknown[]> {
  const response = await fetch(`${suite.server.origin}/api/${path}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(response.ok).toBe(true);
  return (await response.json()) as unknown[];
}

const confirmation = (page: Page, card: string) =>
  page.getByRole("form", { name: card }).getByRole("textbox", { name: 'Type "delete" to confirm' });

describe("the profile in the browser", () => {
  it("finds New York by searching york, saves it and keeps it over a reload", async () => {
    const { page } = suite.browser;
    await openProfile(page);
    const main = page.getByRole("main");
    const chooser = main.getByRole("combobox", { name: /^Timezone/ });
    expect(await chooser.textContent()).toMatch(/^UTC \(GMT/);

    await chooser.click();
    await page.getByPlaceholder("Search timezone...").fill("york");
    expect(await page.getByRole("option").allTextContents()).toEqual([
      expect.stringMatching(/^New York \(GMT-[45]\)$/),
    ]);
    await page.getByRole("option", { name: /^New York/ }).click();
    const saved = page.waitForResponse(
      (response) =>
        response.url().endsWith("/api/auth/profile/") && response.request().method() === "PATCH",
    );
    await main.getByRole("button", { name: "Save" }).click();
    expect((await saved).request().postDataJSON()).toEqual({ timezone: "America/New_York" });
    await main.getByText("Saved", { exact: true }).waitFor();
    expect(await main.getByRole("button", { name: "Save" }).count()).toBe(0);

    await page.reload();
    await main.getByText("Email address").waitFor();
    expect(await chooser.textContent()).toMatch(/^New York/);
  });

  it("shows every message of the empty password form at once and sends nothing", async () => {
    const { page } = suite.browser;
    await openProfile(page);
    const main = page.getByRole("main");
    const sent: string[] = [];
    page.on("request", (request) => {
      if (request.url().includes("change-password")) sent.push(request.url());
    });
    await main.getByRole("button", { name: "Change password", exact: true }).click();
    await main.getByRole("button", { name: "Change Password", exact: true }).click();
    for (const message of [
      "Current password is required",
      "New password is required",
      "Please confirm your new password",
    ]) {
      await main.getByText(message, { exact: true }).waitFor();
    }
    expect(sent).toEqual([]);
  });

  it("changes the password after a wrong current one, and the new one signs in", async () => {
    const { page } = suite.browser;
    const email = await openProfile(page);
    const main = page.getByRole("main");
    await main.getByRole("button", { name: "Change password", exact: true }).click();
    await main.getByLabel("Current Password").fill("not the password");
    await main.getByLabel("New Password", { exact: true }).fill("a brand new secret");
    await main.getByLabel("Confirm New Password").fill("a brand new secret");
    await main.getByRole("button", { name: "Change Password", exact: true }).click();
    await main.getByText("Current password is incorrect.").waitFor();

    await main.getByLabel("Current Password").fill(PASSWORD);
    await main.getByRole("button", { name: "Change Password", exact: true }).click();
    await page.getByRole("alert").filter({ hasText: "Password changed successfully!" }).waitFor();
    expect(await main.getByLabel("New Password", { exact: true }).inputValue()).toBe("");
    await expect(signIn(suite.server.origin, email)).rejects.toThrow(/401/);
    const login = await fetch(`${suite.server.origin}/api/auth/login/`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email, password: "a brand new secret" }),
    });
    expect(login.status).toBe(200);
  });

  it("restarts the tour at its address", async () => {
    const { page } = suite.browser;
    await openProfile(page);
    await page.getByRole("main").getByRole("button", { name: "Restart onboarding tour" }).click();
    await page.waitForURL(
      `${suite.server.origin}/settings/areas?tour=onboarding&offset=0&total=10`,
    );
  });

  it("clears all data only for the lower-case word, and the catalogue is empty", async () => {
    const { page } = suite.browser;
    const email = await openProfile(page);
    const token = await signIn(suite.server.origin, email);
    expect((await stored(token, "activities/")).length).toBeGreaterThan(0);
    const main = page.getByRole("main");
    const card = main.getByRole("form", { name: "Clear all data" });

    await main.getByRole("button", { name: "Clear all data", expanded: false }).click();
    await confirmation(page, "Clear all data").fill("Delete");
    expect(await card.getByRole("button", { name: "Clear all data" }).isDisabled()).toBe(true);
    await confirmation(page, "Clear all data").fill("delete");
    await card.getByRole("button", { name: "Clear all data" }).click();

    const done = main.getByText("All data cleared successfully.");
    await done.waitFor();
    expect(await stored(token, "activities/")).toEqual([]);
    expect(await stored(token, "areas/")).toEqual([]);
    // The notice goes by itself and the card closes.
    await done.waitFor({ state: "detached" });
    await main.getByRole("button", { name: "Clear all data", expanded: false }).waitFor();

    await page.goto(`${suite.server.origin}/settings/areas`);
    await page.getByText("No Life Areas Created Yet").waitFor();
  });

  it("deletes the account: the user is signed out and the account is gone", async () => {
    const { page } = suite.browser;
    const email = await openProfile(page);
    const main = page.getByRole("main");
    await main.getByRole("button", { name: "Delete account", expanded: false }).click();
    await confirmation(page, "Delete account").fill("Delete");
    const button = main.getByRole("form", { name: "Delete account" }).getByRole("button");
    expect(await button.isDisabled()).toBe(true);
    await confirmation(page, "Delete account").fill("delete");
    await button.click();

    await page.waitForURL(`${suite.server.origin}/signin`);
    await page.getByRole("heading", { name: "Sign In" }).waitFor();
    expect(
      await page.evaluate(() =>
        ["access_token", "refresh_token", "user_data", "social_account"].filter(
          (key) => localStorage.getItem(key) !== null,
        ),
      ),
    ).toEqual([]);
    await expect(signIn(suite.server.origin, email)).rejects.toThrow(/401/);
  });
});
