// Screenshots of onboarding in Chromium: the welcome screen with the areas on and off, a tour
// step on a screen, and the activity-form tour over the editor's dialog, in both themes and at
// both window sizes. Not part of the test suites: run by hand with
//   cd e2e && npx vitest run --config screenshots/vitest.config.ts onboarding
// after building the UI and the server; the pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { PASSWORD, newEmail, signUp } from "../support/api";
import { openBrowser } from "../support/browser";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens";

let server: RunningServer | undefined;
let email = "";

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  email = newEmail();
  // Not through onboarding yet: the welcome screen and the tour show only then.
  await signUp(server.origin, email, "UTC", { onboarded: false });
});

afterAll(async () => {
  await server?.stop();
});

/** Waits until the spotlight has stopped moving and nothing is still fading in. */
async function shoot(page: Page, file: string) {
  const spotlight = page.locator("[data-tour-spotlight]");
  // A dialog step scrolls its target into view a moment after it shows.
  await page.waitForTimeout(400);
  let last = "";
  for (let tries = 0; tries < 50; tries++) {
    const box = (await spotlight.count()) > 0 ? await spotlight.boundingBox() : null;
    const now = JSON.stringify(box);
    if (now === last) break;
    last = now;
    await page.waitForTimeout(150);
  }
  // A transition that a newer one replaces ends cancelled: settled is enough.
  await page.evaluate(() =>
    Promise.allSettled(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished),
    ),
  );
  await page.screenshot({ path: join(OUT_DIR, file) });
}

const card = (page: Page, title: string): Locator =>
  page.getByRole("dialog", { name: title, exact: true });

describe("onboarding screenshots in Chromium", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${String(size.width)}x${String(size.height)}`, async () => {
        if (!server) throw new Error("no server");
        const origin = server.origin;
        const browser = await openBrowser({ viewport: size, colorScheme: theme, language: "C" });
        const name = (screen: string) => shotName("browser", theme, size, `onboarding-${screen}`);
        try {
          const { page } = browser;
          await page.goto(`${origin}/signin`);
          await page.getByLabel("Email").fill(email);
          await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
          await page.getByRole("button", { name: "Sign In", exact: true }).click();
          await page.waitForURL(/\/(track|onboarding)$/);

          await page.goto(`${origin}/onboarding`);
          await page
            .getByRole("list", { name: "Default areas" })
            .getByRole("listitem")
            .first()
            .waitFor();
          await shoot(page, name("welcome"));
          await page.getByRole("switch", { name: "Use Life Areas" }).click();
          await page.getByText("You can still track activities").waitFor();
          await shoot(page, name("welcome-no-areas"));

          await page.goto(`${origin}/settings/areas?tour=onboarding&offset=0&total=10`);
          await card(page, "Area Card").waitFor();
          await shoot(page, name("tour-area-card"));
          await page.goto(`${origin}/statistics?tour=onboarding&offset=9&total=10`);
          await card(page, "You're All Set!").waitFor();
          await shoot(page, name("tour-centred"));

          // The form tour is never finished here, so it shows again for every picture.
          await page.goto(`${origin}/settings/activities`);
          await page.getByRole("button", { name: "Add New Activity" }).click();
          await card(page, "Icon & Name").waitFor();
          await shoot(page, name("form-tour-dialog"));
          for (let step = 0; step < 4; step++)
            await page.getByRole("button", { name: "Next", exact: true }).click();
          await card(page, "Minimum Goal").waitFor();
          await shoot(page, name("form-tour-goal"));
        } finally {
          await browser.close();
        }
      });
    }
  }
});
