import { describe, expect, it } from "vitest";
import { PASSWORD, newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

describe("accounts in the browser", () => {
  it("signs up through the form, lands on onboarding and goes on to the track screen", async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.server.origin}/signup`);
    await page.getByLabel("Email").fill(newEmail());
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByLabel("Confirm Password").fill(PASSWORD);
    await page.getByRole("button", { name: "Create Account", exact: true }).click();

    await page.waitForURL(`${suite.server.origin}/onboarding`);
    await page.getByRole("heading", { name: "Welcome to hourloom!" }).waitFor();
    // The rail stays away from onboarding: its own buttons are the way on.
    expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);
    await page.getByRole("button", { name: "Skip" }).click();
    await page.waitForURL(`${suite.server.origin}/track`);
    await page.getByRole("heading", { name: "Track Activities" }).waitFor();
    await page.getByRole("navigation", { name: "Main" }).waitFor();
  });

  it("offers no social sign-in when the build has no provider settings", async () => {
    const { page } = suite.browser;
    for (const [path, title] of [
      ["/signin", "Sign In"],
      ["/signup", "Create Account"],
    ] as const) {
      await page.goto(`${suite.server.origin}${path}`);
      await page.getByRole("heading", { name: title }).waitFor();
      expect(await page.getByRole("button", { name: /Google|Apple/ }).count()).toBe(0);
      expect(await page.getByText("Or continue with email").count()).toBe(0);
    }
  });

  it("shows the backend's message for a wrong password and keeps the fields", async () => {
    const { page } = suite.browser;
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await page.goto(`${suite.server.origin}/signin`);
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill("not the password");
    await page.getByRole("button", { name: "Sign In", exact: true }).click();

    await page.getByRole("alert").filter({ hasText: "Invalid email or password." }).waitFor();
    expect(page.url()).toBe(`${suite.server.origin}/signin`);
    expect(await page.getByLabel("Email").inputValue()).toBe(email);
    expect(await page.getByLabel("Password", { exact: true }).inputValue()).toBe(
      "not the password",
    );
  });

  it("keeps the session over a reload, and the rail's sign-out ends on the sign-in screen", async () => {
    const { page } = suite.browser;
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await signInThroughForm(page, suite.server.origin, email);

    await page.reload();
    await page.getByRole("heading", { name: "Track Activities" }).waitFor();
    expect(page.url()).toBe(`${suite.server.origin}/track`);

    await page.getByRole("button", { name: "Sign Out" }).click();
    await page.waitForURL(`${suite.server.origin}/signin`);
    await page.getByRole("heading", { name: "Sign In" }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem("user_data"))).toBeNull();
  });

  it("stores the theme button's choice and keeps it over a reload", async () => {
    const { page } = suite.browser;
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await signInThroughForm(page, suite.server.origin, email);
    const rootClass = () => page.evaluate(() => document.documentElement.className);
    const stored = () => page.evaluate(() => localStorage.getItem("theme"));
    expect(await rootClass()).toContain("light");

    await page.getByRole("button", { name: "Theme" }).click();
    expect(await stored()).toBe("dark");
    expect(await rootClass()).toContain("dark");

    await page.reload();
    await page.getByRole("heading", { name: "Track Activities" }).waitFor();
    expect(await rootClass()).toContain("dark");

    await page.getByRole("button", { name: "Theme" }).click();
    expect(await stored()).toBe("light");
    expect(await rootClass()).not.toContain("dark");
  });
});
