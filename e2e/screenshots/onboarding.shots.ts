// Screenshots of onboarding in Chromium: the welcome screen with the areas on and off, every
// step of the tour as a new user walks it, and every step of the activity-form tour over the
// editor's dialog. Taken by scripts/shots (not part of the suites).
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { PASSWORD, call, newEmail, signIn, signUp } from "../support/account.mjs";
import { openBrowser } from "../support/browser";
import { startServer, type RunningServer } from "../support/server";
import {
  FORM_TOUR_TITLES,
  ONBOARDING_START,
  ONBOARDING_TOUR_SHOTS,
  OUT_DIR,
  SIZES,
  THEMES,
  shotName,
} from "./screens";

let server: RunningServer | undefined;
let email = "";

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  email = newEmail();
  // Not through onboarding yet: the welcome screen and the tour show only then.
  await signUp(server.origin, email, { onboarded: false });
});

afterAll(async () => {
  await server?.stop();
});

/**
 * Waits until the page has stopped scrolling (a dialog step scrolls its target into view a
 * moment after it shows, smoothly) and nothing is still fading in, then takes the picture.
 */
async function shoot(page: Page, file: string) {
  await page.evaluate(
    () =>
      new Promise<void>((done) => {
        const start = performance.now();
        let last = start;
        const scrolled = () => {
          last = performance.now();
        };
        addEventListener("scroll", scrolled, true);
        const look = () => {
          const now = performance.now();
          if (now - start < 1200 || now - last < 500) {
            setTimeout(look, 50);
            return;
          }
          removeEventListener("scroll", scrolled, true);
          // The spotlight is measured in the frame after the last scroll.
          requestAnimationFrame(() => {
            requestAnimationFrame(() => {
              done();
            });
          });
        };
        look();
      }),
  );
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
      // Thirty-odd pictures, each once the page has come to rest: longer than the usual limit.
      it(`${theme} at ${String(size.width)}x${String(size.height)}`, async () => {
        if (!server) throw new Error("no server");
        const origin = server.origin;
        // Every run meets the welcome screen and the whole tour afresh.
        await call(origin, "auth/profile/", {
          method: "PATCH",
          token: await signIn(origin, email),
          body: JSON.stringify({ onboarding_completed: false }),
        });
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
          await page.getByRole("switch", { name: "Use Life Areas" }).click();
          await page.getByRole("button", { name: "Continue" }).click();
          await page.waitForURL(`${origin}${ONBOARDING_START}`);

          for (const step of ONBOARDING_TOUR_SHOTS) {
            const shown = card(page, step.title);
            await shown.waitFor();
            await shoot(page, name(step.shot));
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
            await shoot(page, name(`form-tour-${String(at + 1)}`));
            if (at + 1 < FORM_TOUR_TITLES.length)
              await shown.getByRole("button", { name: "Next", exact: true }).click();
          }
        } finally {
          await browser.close();
        }
      }, 600_000);
    }
  }
});
