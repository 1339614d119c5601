// Screenshots of the track screen in Chromium: each view, the view menu, a week's totals and
// fullscreen, with a running tile and goals in each status colour. Taken by scripts/shots (not
// part of the suites).
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { openBrowser } from "../support/browser";
import { signInThroughForm } from "../support/flows";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens";
import { prepareTrackAccount, zoneWithRoom } from "./trackAccount";

let server: RunningServer | undefined;
let email = "";
const zone = zoneWithRoom();

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  email = await prepareTrackAccount(server.origin, zone);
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

async function chooseView(page: Page, label: string) {
  await page.getByRole("button", { name: /^View: / }).click();
  await page.getByRole("menuitemradio", { name: label }).click();
  await page.getByRole("button", { name: `View: ${label}` }).waitFor();
}

describe("track screen screenshots in Chromium", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${String(size.width)}x${String(size.height)}`, async () => {
        if (!server) throw new Error("no server");
        const browser = await openBrowser({ viewport: size, colorScheme: theme, timezoneId: zone });
        const name = (screen: string) => shotName("browser", theme, size, `track-${screen}`);
        try {
          const { page } = browser;
          await signInThroughForm(page, server.origin, email);
          await page.locator('[data-tile][aria-pressed="true"]').waitFor();
          // Two ticks, so that the running clock has moved.
          await page.waitForTimeout(2_100);
          await shoot(page, name("tiles"));

          await page.getByRole("button", { name: /^View: / }).click();
          await page.getByRole("menu").waitFor();
          await shoot(page, name("view-menu"));
          await page.keyboard.press("Escape");

          await chooseView(page, "Tree");
          await shoot(page, name("tree"));
          await chooseView(page, "By Area");
          await shoot(page, name("areas"));
          await chooseView(page, "A-Z");
          await shoot(page, name("alphabetical"));

          await chooseView(page, "Tiles");
          await page.getByRole("button", { name: /^Period: / }).click();
          await page.getByRole("menuitemradio", { name: "Week" }).click();
          await page.locator("[aria-busy=true]").waitFor({ state: "detached" });
          await shoot(page, name("tiles-week"));
          await page.getByRole("button", { name: /^Period: / }).click();
          await page.getByRole("menuitemradio", { name: "Day" }).click();

          await page.getByRole("button", { name: "Fullscreen" }).click();
          await page.getByRole("button", { name: "Exit fullscreen" }).waitFor();
          await shoot(page, name("fullscreen"));
          await page.keyboard.press("ArrowRight");
          await page
            .getByRole("button", { name: "History page", exact: true })
            .and(page.locator("[aria-current=page]"))
            .waitFor();
          await shoot(page, name("fullscreen-history"));
          await page.keyboard.press("Escape");
          await page.getByRole("heading", { name: "Track Activities" }).waitFor();
        } finally {
          await browser.close();
        }
      });
    }
  }
});
