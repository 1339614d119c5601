// Screenshots of the first screens in Chromium, taken by scripts/shots (not part of the suites).
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { PASSWORD, newEmail, signUp } from "../support/account.mjs";
import { openBrowser } from "../support/browser";
import { startServer, type RunningServer } from "../support/server";
import { COMPUTER_ZONE, OUT_DIR, PROFILE_ZONE, SIZES, THEMES, shotName } from "./screens";

let server: RunningServer | undefined;
let email = "";

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  email = newEmail();
  await signUp(server.origin, email, { timezone: PROFILE_ZONE });
});

afterAll(async () => {
  await server?.stop();
});

/** Waits until nothing on the page is still moving in, then takes the picture. */
async function shoot(page: Page, file: string) {
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished),
    ),
  );
  await page.screenshot({ path: join(OUT_DIR, file) });
}

describe("screenshots in Chromium", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${String(size.width)}x${String(size.height)}`, async () => {
        if (!server) throw new Error("no server");
        const origin = server.origin;
        const browser = await openBrowser({
          viewport: size,
          colorScheme: theme,
          timezoneId: COMPUTER_ZONE,
          language: "C",
        });
        const name = (screen: string) => shotName("browser", theme, size, screen);
        try {
          const { page } = browser;
          await page.goto(`${origin}/signin`);
          expect(await page.evaluate(() => navigator.language)).toBe("C");
          await page.getByRole("heading", { name: "Sign In" }).waitFor();
          await page.getByLabel("Email").focus();
          await shoot(page, name("signin"));

          await page.getByLabel("Email").fill(email);
          await page.getByLabel("Password", { exact: true }).fill("not the password");
          await page.getByRole("button", { name: "Sign In", exact: true }).click();
          await page.getByRole("alert").waitFor();
          await page.getByLabel("Password", { exact: true }).focus();
          await shoot(page, name("signin-error"));

          await page.goto(`${origin}/verify-email`);
          await page.getByRole("heading", { name: "Verifying Email..." }).waitFor();
          await shoot(page, name("verify-email-waiting"));
          await page.goto(`${origin}/verify-email/not-a-token`);
          await page.getByRole("heading", { name: "Verification Failed" }).waitFor();
          await shoot(page, name("verify-email-failed"));

          await page.goto(`${origin}/signin`);
          await page.getByLabel("Email").fill(email);
          await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
          await page.getByRole("button", { name: "Sign In", exact: true }).click();
          const banner = page.getByText("Timezone mismatch detected.");
          await banner.waitFor();
          // The offsets are there although the language is one Intl refuses.
          expect(await page.getByRole("status").filter({ has: banner }).textContent()).toMatch(
            /New York \(GMT-[45]\).*Berlin \(GMT\+[12]\)/,
          );
          await shoot(page, name("track-timezone-banner"));
        } finally {
          await browser.close();
        }
      });
    }
  }
});
