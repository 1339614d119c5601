// Screenshots of the track screen in Chromium: each view, the view menu, a week's totals and
// fullscreen, with a running tile and goals in each status colour. Taken by scripts/shots (not
// part of the suites).
import type { Page } from "playwright-core";
import { beforeAll } from "vitest";
import { signInThroughForm } from "../support/flows";
import { chromiumShots } from "./chromium";
import { prepareTrackAccount, zoneWithRoom } from "./trackAccount";

const zone = zoneWithRoom();
const shots = chromiumShots({ timezoneId: zone });
let email = "";

beforeAll(async () => {
  email = await prepareTrackAccount(shots.origin, zone);
});

async function chooseView(page: Page, label: string) {
  await page.getByRole("button", { name: /^View: / }).click();
  await page.getByRole("menuitemradio", { name: label }).click();
  await page.getByRole("button", { name: `View: ${label}` }).waitFor();
}

shots.eachLook(
  "track screen screenshots in Chromium",
  async ({ page, shoot }) => {
    await signInThroughForm(page, shots.origin, email);
    await page.locator('[data-tile][aria-pressed="true"]').waitFor();
    // Two ticks, so that the running clock has moved.
    await page.waitForTimeout(2_100);
    await shoot("tiles");

    await page.getByRole("button", { name: /^View: / }).click();
    await page.getByRole("menu").waitFor();
    await shoot("view-menu");
    await page.keyboard.press("Escape");

    await chooseView(page, "Tree");
    await shoot("tree");
    await chooseView(page, "By Area");
    await shoot("areas");
    await chooseView(page, "A-Z");
    await shoot("alphabetical");

    await chooseView(page, "Tiles");
    await page.getByRole("button", { name: /^Period: / }).click();
    await page.getByRole("menuitemradio", { name: "Week" }).click();
    await page.locator("[aria-busy=true]").waitFor({ state: "detached" });
    await shoot("tiles-week");
    await page.getByRole("button", { name: /^Period: / }).click();
    await page.getByRole("menuitemradio", { name: "Day" }).click();

    await page.getByRole("button", { name: "Fullscreen" }).click();
    await page.getByRole("button", { name: "Exit fullscreen" }).waitFor();
    await shoot("fullscreen");
    await page.keyboard.press("ArrowRight");
    await page
      .getByRole("button", { name: "History page", exact: true })
      .and(page.locator("[aria-current=page]"))
      .waitFor();
    await shoot("fullscreen-history");
    await page.keyboard.press("Escape");
    await page.getByRole("heading", { name: "Track Activities" }).waitFor();
  },
  { prefix: "track-" },
);
