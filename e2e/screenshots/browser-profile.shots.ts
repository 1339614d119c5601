// Screenshots of the profile in Chromium, in the states worth looking at: the page's top and
// end, the zone search, a zone chosen and saved, the password form's messages, the two danger
// cards opened and the notice after clearing. Taken by scripts/shots (not part of the suites).
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { openBrowser } from "../support/browser";
import { signInThroughForm } from "../support/flows";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens";

let server: RunningServer | undefined;

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
});

afterAll(async () => {
  await server?.stop();
});

async function settle(page: Page) {
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished),
    ),
  );
}

describe("profile screenshots in Chromium", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${String(size.width)}x${String(size.height)}`, async () => {
        if (!server) throw new Error("no server");
        const origin = server.origin;
        const email = newEmail();
        await signUp(origin, email, { timezone: "Europe/Berlin" });
        const browser = await openBrowser({
          viewport: size,
          colorScheme: theme,
          timezoneId: "Europe/Berlin",
          language: "C",
        });
        const shoot = async (screen: string) => {
          await settle(browser.page);
          await browser.page.screenshot({
            path: join(OUT_DIR, shotName("browser", theme, size, `profile-${screen}`)),
          });
        };
        try {
          const { page } = browser;
          await signInThroughForm(page, origin, email);
          await page.goto(`${origin}/profile`);
          const main = page.getByRole("main");
          await main.getByText("Email address").waitFor();
          await shoot("page");
          await main.getByRole("button", { name: "Sign Out" }).scrollIntoViewIfNeeded();
          await shoot("page-end");
          await page.evaluate(() => {
            window.scrollTo(0, 0);
          });

          await main.getByRole("combobox", { name: /^Timezone/ }).click();
          await page.getByPlaceholder("Search timezone...").fill("a");
          await page.getByRole("option").first().waitFor();
          await shoot("timezone-search");
          await page.getByPlaceholder("Search timezone...").fill("atlantis");
          await page.getByText("No timezone found.").waitFor();
          await shoot("timezone-none");
          await page.getByPlaceholder("Search timezone...").fill("york");
          await page.getByRole("option", { name: /New York/ }).click();
          await shoot("timezone-chosen");
          await main.getByRole("button", { name: "Save" }).click();
          await main.getByText("Saved", { exact: true }).waitFor();
          await shoot("timezone-saved");

          await main.getByRole("button", { name: "Change password", exact: true }).click();
          await main.getByRole("button", { name: "Change Password", exact: true }).click();
          await main.getByText("New password is required").waitFor();
          await main.getByLabel("New Password", { exact: true }).fill("short");
          await main
            .getByRole("button", { name: "Change Password", exact: true })
            .scrollIntoViewIfNeeded();
          await shoot("password-errors");
          await main.getByRole("button", { name: "Change password", exact: true }).click();

          await main.getByRole("button", { name: "Clear all data", expanded: false }).click();
          await main
            .getByRole("form", { name: "Clear all data" })
            .getByRole("textbox")
            .fill("Delete");
          await main.getByRole("button", { name: "Delete account", expanded: false }).click();
          await main
            .getByRole("form", { name: "Delete account" })
            .getByRole("textbox")
            .fill("delete");
          await main.getByRole("button", { name: "Sign Out" }).scrollIntoViewIfNeeded();
          await shoot("danger-cards");

          const clear = main.getByRole("form", { name: "Clear all data" });
          await clear.getByRole("textbox").fill("delete");
          await clear.getByRole("button", { name: "Clear all data" }).click();
          await main.getByText("All data cleared successfully.").waitFor();
          await shoot("data-cleared");
        } finally {
          await browser.close();
        }
      });
    }
  }
});
