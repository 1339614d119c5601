// Screenshots of the track screen in Chromium: each view, the view menu, a week's totals and
// fullscreen, with a running tile and goals in each status colour. Not part of the test suites:
// run by hand with
//   cd e2e && npx vitest run --config screenshots/vitest.config.ts track
// after building the UI and the server; the pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { call, newEmail, signUp } from "../support/api";
import { openBrowser } from "../support/browser";
import { signInThroughForm } from "../support/flows";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens";

interface Area {
  id: number;
  name: string;
  color: string | null;
}

interface Activity {
  id: number;
  name: string;
  icon: string | null;
  icon_color: string | null;
  parent_id: number | null;
  trackable: boolean;
  assignments: { area_id: number; percentage: number }[];
  goal: unknown;
}

/** Today's time for some activities (minutes) and the goals that give each status colour. */
const TRACKED: Record<string, { minutes: number; goal?: object }> = {
  Reading: { minutes: 32 }, // minimum 30m: success
  Exercise: { minutes: 35 }, // minimum 45m: warning
  "Deep work": { minutes: 20 }, // minimum 4h: danger
  Gaming: { minutes: 15 }, // maximum 1h: success
  Meetings: {
    minutes: 14,
    goal: { goalType: "maximum", periodType: "daily", targetMinutes: 10, customSchedule: null },
  },
  Learning: {
    minutes: 17,
    goal: { goalType: "exact", periodType: "daily", targetMinutes: 20, customSchedule: null },
  },
};
const RUNNING = "Email";

/** A zone where the day is old enough to hold the entries below: local time 04:00 to 22:00. */
function zoneWithRoom(): string {
  const zones = ["Europe/Berlin", "Asia/Tokyo", "America/New_York", "Pacific/Honolulu"];
  const hourIn = (timeZone: string) =>
    Number(new Intl.DateTimeFormat("en-US", { timeZone, hour: "numeric", hour12: false }).format());
  return zones.find((zone) => hourIn(zone) >= 4 && hourIn(zone) < 22) ?? "UTC";
}

let server: RunningServer | undefined;
let email = "";
const zone = zoneWithRoom();

/** The sample catalogue, made again after clearing so that today holds only our entries. */
async function prepareAccount(origin: string) {
  email = newEmail();
  const token = await signUp(origin, email, zone);
  const areas = await call<Area[]>(origin, "areas/", { token });
  const activities = await call<Activity[]>(origin, "activities/", { token });
  await call(origin, "auth/clear-all-data/", {
    method: "POST",
    token,
    body: JSON.stringify({ confirmation: "delete" }),
  });
  const areaIds = new Map<number, number>();
  for (const area of areas) {
    const made = await call<Area>(origin, "areas/", {
      method: "POST",
      token,
      body: JSON.stringify({ name: area.name, color: area.color }),
    });
    areaIds.set(area.id, made.id);
  }
  const activityIds = new Map<string, number>();
  const newIds = new Map<number, number>();
  // Parents first: the catalogue lists them before their children.
  for (const activity of activities) {
    const made = await call<Activity>(origin, "activities/", {
      method: "POST",
      token,
      body: JSON.stringify({
        name: activity.name,
        icon: activity.icon,
        icon_color: activity.icon_color,
        parent_id: activity.parent_id === null ? null : (newIds.get(activity.parent_id) ?? null),
        trackable: activity.trackable,
        assignments: activity.assignments.map((assignment) => ({
          area_id: areaIds.get(assignment.area_id),
          percentage: assignment.percentage,
        })),
        goal: TRACKED[activity.name]?.goal ?? activity.goal,
      }),
    });
    newIds.set(activity.id, made.id);
    activityIds.set(activity.name, made.id);
  }

  // Back to back, ending a minute ago.
  let end = Date.now() - 60_000;
  for (const [name, { minutes }] of Object.entries(TRACKED)) {
    const start = end - minutes * 60_000;
    await call(origin, "time-tracking/create-entry/", {
      method: "POST",
      token,
      body: JSON.stringify({
        activity_id: activityIds.get(name),
        start_time: new Date(start).toISOString(),
        end_time: new Date(end).toISOString(),
      }),
    });
    end = start - 60_000;
  }
  await call(origin, "time-tracking/start/", {
    method: "POST",
    token,
    body: JSON.stringify({ activity_id: activityIds.get(RUNNING) }),
  });
}

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  await prepareAccount(server.origin);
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
