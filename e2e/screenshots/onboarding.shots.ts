// Screenshots of onboarding in Chromium: the welcome screen with the areas on and off, every
// step of the tour as a new user walks it, and every step of the activity-form tour over the
// editor's dialog. Taken by scripts/shots (not part of the suites).
import type { Locator, Page } from "playwright-core";
import { beforeAll } from "vitest";
import { PASSWORD, call, newEmail, signIn, signUp } from "../support/account.mjs";
import { chromiumShots } from "./chromium";
import { FORM_TOUR_TITLES, ONBOARDING_START, ONBOARDING_TOUR_SHOTS } from "./screens";

const shots = chromiumShots({ language: "C" });
let email = "";

beforeAll(async () => {
  email = newEmail();
  // Not through onboarding yet: the welcome screen and the tour show only then.
  await signUp(shots.origin, email, { onboarded: false });
});

const card = (page: Page, title: string): Locator =>
  page.getByRole("dialog", { name: title, exact: true });

shots.eachLook(
  "onboarding screenshots in Chromium",
  async (look) => {
    const { page } = look;
    const { origin } = shots;
    // Each picture once the page has come to rest, scrolling included.
    const shoot = (screen: string) => look.shoot(screen, { settleScroll: true });
    // Every run meets the welcome screen and the whole tour afresh.
    await call(origin, "auth/profile/", {
      method: "PATCH",
      token: await signIn(origin, email),
      body: JSON.stringify({ onboarding_completed: false }),
    });
    await page.goto(`${origin}/signin`);
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Sign In", exact: true }).click();
    await page.waitForURL(/\/(track|onboarding)$/);

    await page.goto(`${origin}/onboarding`);
    await page.getByRole("list", { name: "Default areas" }).getByRole("listitem").first().waitFor();
    await shoot("welcome");
    await page.getByRole("switch", { name: "Use Life Areas" }).click();
    await page.getByText("You can still track activities").waitFor();
    await shoot("welcome-no-areas");
    await page.getByRole("switch", { name: "Use Life Areas" }).click();
    await page.getByRole("button", { name: "Continue" }).click();
    await page.waitForURL(`${origin}${ONBOARDING_START}`);

    for (const step of ONBOARDING_TOUR_SHOTS) {
      const shown = card(page, step.title);
      await shown.waitFor();
      await shoot(step.shot);
      await shown.getByRole("button", { name: step.forward, exact: true }).click();
      await shown.waitFor({ state: "detached" });
    }
    await page.waitForURL(`${origin}/track`);

    // The form tour is never finished here, so it shows again for every run.
    await page.goto(`${origin}/settings/activities`);
    await page.getByRole("button", { name: "Add New Activity" }).click();
    for (const [at, title] of FORM_TOUR_TITLES.entries()) {
      const shown = card(page, title);
      await shown.waitFor();
      await shoot(`form-tour-${String(at + 1)}`);
      if (at + 1 < FORM_TOUR_TITLES.length)
        await shown.getByRole("button", { name: "Next", exact: true }).click();
    }
  },
  // Thirty-odd pictures, each once the page has come to rest: longer than the usual limit.
  { prefix: "onboarding-", timeout: 600_000 },
);
