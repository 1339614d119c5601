// Screenshots of the history in Chromium: the day timeline with a running entry, an edge being
// dragged, the split and add dialogs, and the week, month and year lists. Taken by scripts/shots
// (not part of the suites).
import { beforeAll } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { daysAgo, localDay, timelineApi } from "../support/timeline";
import { chromiumShots } from "./chromium";
import { PROFILE_ZONE } from "./screens";

const shots = chromiumShots({ timezoneId: PROFILE_ZONE });
let email = "";

const MINUTE = 60_000;

/**
 * Today: a running entry that began 25 minutes ago touching a finished one before it, a gap,
 * and a few more; an empty day a month back for the add dialog.
 */
async function makeTimeline(origin: string, token: string): Promise<void> {
  const api = timelineApi(origin, token);
  const now = Date.now();
  await api.clearSince(new Date(now - 400 * MINUTE));
  await api.clear(localDay(daysAgo(30)));
  const [first, second, third, fourth] = await api.trackable();
  if (!first || !second || !third || !fourth) throw new Error("too few sample activities");
  const at = (minutesAgo: number) => new Date(now - minutesAgo * MINUTE);
  await api.create(fourth.id, at(330), at(265));
  await api.create(third.id, at(250), at(160));
  await api.create(second.id, at(140), at(75));
  await api.create(first.id, at(75), at(25));
  await api.start(second.id);
}

beforeAll(async () => {
  email = newEmail();
  const token = await signUp(shots.origin, email, { timezone: PROFILE_ZONE });
  await makeTimeline(shots.origin, token);
});

shots.eachLook(
  "screenshots of the history in Chromium",
  async ({ page, shoot }) => {
    const { origin } = shots;
    await signInThroughForm(page, origin, email);
    await page.goto(`${origin}/history`);
    await page.getByText(/\d+ entr(y|ies) • Drag to adjust/).waitFor();
    await shoot("day");

    // An edge in the middle of a drag, with its magnifier.
    const handle = page.getByRole("button", { name: /^Adjust the end of / }).first();
    const box = await handle.boundingBox();
    if (box) {
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - 24, {
        steps: 4,
      });
      await shoot("day-drag");
      await page.keyboard.press("Escape");
      await page.mouse.up();
    }

    await page
      .getByRole("button", { name: /^Entry actions for / })
      .nth(1)
      .click();
    await page.getByRole("menuitem", { name: "Split Entry" }).click();
    await page.getByRole("dialog", { name: "Split Time Entry" }).waitFor();
    await shoot("split");
    await page.keyboard.press("Escape");

    // The track screen's fullscreen page shows the same view.
    await page.goto(`${origin}/track?fullscreen=history`);
    await page.getByText(/\d+ entr(y|ies) • Drag to adjust/).waitFor();
    await shoot("fullscreen");

    await page.goto(`${origin}/history?date=${localDay(daysAgo(30))}`);
    await page.getByRole("button", { name: "Add Entry" }).click();
    await page.getByRole("dialog", { name: "Add Time Entry" }).waitFor();
    await page.getByLabel("End Time").fill("08:30");
    await shoot("add");
    await page.keyboard.press("Escape");

    for (const mode of ["week", "month", "year"] as const) {
      await page.goto(`${origin}/history?mode=${mode}`);
      await page.getByText(`${mode[0]?.toUpperCase() ?? ""}${mode.slice(1)} Total`).waitFor();
      await page.getByText("Loading...").first().waitFor({ state: "detached" });
      // A row's tip, on hover.
      if (mode === "week") {
        await page
          .getByRole("button", { name: /^Edit in day view: / })
          .first()
          .hover();
      }
      // The year's months with data stand at its end.
      if (mode === "year") await page.getByText("Year Total").scrollIntoViewIfNeeded();
      await shoot(mode);
    }
  },
  { prefix: "history-" },
);
