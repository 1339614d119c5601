// Screenshots of the activities screen and the activity editor in Chromium. Taken by
// scripts/shots (not part of the suites).
import type { Locator, Page } from "playwright-core";
import { beforeAll } from "vitest";
import { PASSWORD, call, newEmail, signUp } from "../support/account.mjs";
import { chromiumShots } from "./chromium";

const shots = chromiumShots({ language: "C" });
let email = "";
/** An account with no activities at all, and one that does without areas. */
let emptyEmail = "";
let noAreasEmail = "";

beforeAll(async () => {
  const { origin } = shots;
  email = newEmail();
  emptyEmail = newEmail();
  noAreasEmail = newEmail();
  const tokens = [
    await signUp(origin, email),
    await signUp(origin, emptyEmail),
    await signUp(origin, noAreasEmail),
  ];
  const patchProfile = (token: string | undefined, fields: object) =>
    call(origin, "auth/profile/", { method: "PATCH", token, body: JSON.stringify(fields) });
  for (const token of tokens) await patchProfile(token, { activity_form_tour_completed: true });
  await call(origin, "auth/clear-all-data/", {
    method: "POST",
    token: tokens[1],
    body: JSON.stringify({ confirmation: "delete" }),
  });
  await patchProfile(tokens[2], { use_areas: false });
});

async function signInAs(page: Page, origin: string, address: string) {
  await page.evaluate(() => {
    localStorage.clear();
  });
  await page.goto(`${origin}/signin`);
  await page.getByLabel("Email").fill(address);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign In", exact: true }).click();
  await page.waitForURL(/\/(track|onboarding)/);
}

/** Scrolls the dialog so that `part` starts at its top. */
async function scrollTo(part: Locator) {
  await part.evaluate((element) => {
    element.scrollIntoView({ block: "start" });
  });
}

shots.eachLook(
  "activities screenshots in Chromium",
  async ({ page, shoot }) => {
    const { origin } = shots;
    await page.goto(`${origin}/signin`);
    await signInAs(page, origin, email);

    await page.goto(`${origin}/settings/activities`);
    await page.getByRole("button", { name: "Add New Activity" }).waitFor();
    await shoot("activities");

    // The ring's tip.
    await page.getByRole("img", { name: /%/ }).first().hover();
    await page.getByRole("tooltip").waitFor();
    await shoot("activities-ring-tip");
    await page.mouse.move(0, 0);

    // A drag under way: the placeholder and the floating copy.
    const handles = page.getByRole("button", { name: /^Reorder / });
    const from = await handles.nth(0).boundingBox();
    const to = await handles.nth(2).boundingBox();
    if (from && to) {
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(to.x + 40, to.y + to.height / 2 + 4, { steps: 10 });
      await shoot("activities-dragging");
      await page.keyboard.press("Escape");
      await page.mouse.up();
    }

    await page.getByRole("button", { name: "Add New Activity" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Activity" });
    await dialog.waitFor();
    await shoot("editor-add");

    await dialog.getByRole("button", { name: "Add Area" }).click();
    await dialog.getByRole("button", { name: "Add Area" }).click();
    await shoot("editor-split");

    await dialog.getByRole("button", { name: "Add Activity" }).click();
    await shoot("editor-errors");

    await dialog.getByRole("switch", { name: "Time Goal" }).click();
    const goal = dialog.getByRole("group", { name: "Target Duration" });
    await dialog.getByRole("button", { name: "+1 hour" }).click();
    await dialog.getByRole("button", { name: "+10 minutes" }).click();
    await scrollTo(dialog.locator('[data-tour="time-goal-section"]'));
    await goal.waitFor();
    await shoot("editor-goal-daily");

    const periods = dialog.getByRole("radiogroup", { name: "Period Strategy" });
    await periods.getByRole("radio", { name: "Workday (Mon-Fri)" }).click();
    await shoot("editor-goal-workday");
    await periods.getByRole("radio", { name: "Weekend (Sat-Sun)" }).click();
    await shoot("editor-goal-weekend");

    await periods.getByRole("radio", { name: "Weekly" }).click();
    const week = dialog.getByRole("region", { name: "Weekly Schedule" });
    for (const day of ["Monday", "Wednesday", "Friday"]) {
      await week.getByRole("checkbox", { name: day }).click();
    }
    await week
      .getByRole("group", { name: "Monday" })
      .getByRole("button", {
        name: "+1 hour",
      })
      .click();
    await week
      .getByRole("group", { name: "Friday" })
      .getByRole("button", {
        name: "+10 minutes",
      })
      .click();
    await scrollTo(dialog.locator('[data-tour="goal-period"]'));
    await shoot("editor-goal-weekly");

    await periods.getByRole("radio", { name: "Monthly" }).click();
    const month = dialog.getByRole("region", { name: "Monthly Schedule" });
    for (const date of ["1", "15", "31"]) {
      await month.getByRole("button", { name: `Day ${date}`, exact: true }).click();
    }
    await month.getByRole("button", { name: "Last day of month" }).click();
    await month
      .getByRole("group", { name: "Day 15" })
      .getByRole("button", {
        name: "+10 hours",
      })
      .click();
    await scrollTo(dialog.locator('[data-tour="goal-period"]'));
    await shoot("editor-goal-monthly");
    await scrollTo(month.getByRole("group", { name: "Day 1", exact: true }));
    await shoot("editor-goal-monthly-dates");

    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    // The editor on a stored activity, every section closed, and its icon picker.
    await page
      .getByRole("button", { name: /^Actions for / })
      .first()
      .click();
    await page.getByRole("menuitem", { name: "Edit" }).click();
    const edit = page.getByRole("dialog", { name: "Edit Activity" });
    await edit.waitFor();
    await shoot("editor-edit");
    await edit.getByRole("button", { name: "Icon", exact: true }).click();
    await page.getByPlaceholder("Search icons and emojis...").waitFor();
    await shoot("editor-icon-picker");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    await edit.waitFor({ state: "detached" });

    await signInAs(page, origin, emptyEmail);
    await page.goto(`${origin}/settings/activities`);
    await page.getByRole("button", { name: "Add Your First Activity" }).waitFor();
    await shoot("activities-empty");

    await signInAs(page, origin, noAreasEmail);
    await page.goto(`${origin}/settings/activities`);
    await page.getByRole("button", { name: "Add New Activity" }).click();
    await page.getByRole("dialog", { name: "Add New Activity" }).waitFor();
    await shoot("editor-without-areas");
    await page.keyboard.press("Escape");
    await shoot("activities-without-areas");
  },
  // Seventeen pictures and three sign-ins: more than the runs' default time on a busy machine.
  { timeout: 480_000 },
);
