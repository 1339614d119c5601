// Screenshots of the activities screen and the activity editor in Chromium. Taken by
// scripts/shots (not part of the suites).
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { PASSWORD, newEmail, signUp } from "../support/account.mjs";
import { openBrowser } from "../support/browser";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens";

let server: RunningServer | undefined;
let email = "";
/** An account with no activities at all, and one that does without areas. */
let emptyEmail = "";
let noAreasEmail = "";

async function post(path: string, token: string, body: unknown, method = "POST") {
  if (!server) throw new Error("no server");
  const response = await fetch(`${server.origin}/api/${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path} answered ${String(response.status)}`);
}

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  server = await startServer();
  const origin = server.origin;
  email = newEmail();
  emptyEmail = newEmail();
  noAreasEmail = newEmail();
  const tokens = [
    await signUp(origin, email),
    await signUp(origin, emptyEmail),
    await signUp(origin, noAreasEmail),
  ];
  for (const token of tokens) {
    await post("auth/profile/", token, { activity_form_tour_completed: true }, "PATCH");
  }
  await post("auth/clear-all-data/", tokens[1] ?? "", { confirmation: "delete" });
  await post("auth/profile/", tokens[2] ?? "", { use_areas: false }, "PATCH");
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

afterAll(async () => {
  await server?.stop();
});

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

/** Scrolls the dialog so that `part` starts at its top. */
async function scrollTo(part: Locator) {
  await part.evaluate((element) => {
    element.scrollIntoView({ block: "start" });
  });
}

describe("activities screenshots in Chromium", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      // Seventeen pictures and three sign-ins: more than the runs' default time on a busy machine.
      it(
        `${theme} at ${String(size.width)}x${String(size.height)}`,
        { timeout: 480_000 },
        async () => {
          if (!server) throw new Error("no server");
          const origin = server.origin;
          const browser = await openBrowser({ viewport: size, colorScheme: theme, language: "C" });
          const name = (screen: string) => shotName("browser", theme, size, screen);
          try {
            const { page } = browser;
            await page.goto(`${origin}/signin`);
            await signInAs(page, origin, email);

            await page.goto(`${origin}/settings/activities`);
            await page.getByRole("button", { name: "Add New Activity" }).waitFor();
            await shoot(page, name("activities"));

            // The ring's tip.
            await page.getByRole("img", { name: /%/ }).first().hover();
            await page.getByRole("tooltip").waitFor();
            await shoot(page, name("activities-ring-tip"));
            await page.mouse.move(0, 0);

            // A drag under way: the placeholder and the floating copy.
            const handles = page.getByRole("button", { name: /^Reorder / });
            const from = await handles.nth(0).boundingBox();
            const to = await handles.nth(2).boundingBox();
            if (from && to) {
              await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
              await page.mouse.down();
              await page.mouse.move(to.x + 40, to.y + to.height / 2 + 4, { steps: 10 });
              await shoot(page, name("activities-dragging"));
              await page.keyboard.press("Escape");
              await page.mouse.up();
            }

            await page.getByRole("button", { name: "Add New Activity" }).click();
            const dialog = page.getByRole("dialog", { name: "Add New Activity" });
            await dialog.waitFor();
            await shoot(page, name("editor-add"));

            await dialog.getByRole("button", { name: "Add Area" }).click();
            await dialog.getByRole("button", { name: "Add Area" }).click();
            await shoot(page, name("editor-split"));

            await dialog.getByRole("button", { name: "Add Activity" }).click();
            await shoot(page, name("editor-errors"));

            await dialog.getByRole("switch", { name: "Time Goal" }).click();
            const goal = dialog.getByRole("group", { name: "Target Duration" });
            await dialog.getByRole("button", { name: "+1 hour" }).click();
            await dialog.getByRole("button", { name: "+10 minutes" }).click();
            await scrollTo(dialog.locator('[data-tour="time-goal-section"]'));
            await goal.waitFor();
            await shoot(page, name("editor-goal-daily"));

            const periods = dialog.getByRole("radiogroup", { name: "Period Strategy" });
            await periods.getByRole("radio", { name: "Workday (Mon-Fri)" }).click();
            await shoot(page, name("editor-goal-workday"));
            await periods.getByRole("radio", { name: "Weekend (Sat-Sun)" }).click();
            await shoot(page, name("editor-goal-weekend"));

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
            await shoot(page, name("editor-goal-weekly"));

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
            await shoot(page, name("editor-goal-monthly"));
            await scrollTo(month.getByRole("group", { name: "Day 1", exact: true }));
            await shoot(page, name("editor-goal-monthly-dates"));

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
            await shoot(page, name("editor-edit"));
            await edit.getByRole("button", { name: "Icon", exact: true }).click();
            await page.getByPlaceholder("Search icons and emojis...").waitFor();
            await shoot(page, name("editor-icon-picker"));
            await page.keyboard.press("Escape");
            await page.keyboard.press("Escape");
            await edit.waitFor({ state: "detached" });

            await signInAs(page, origin, emptyEmail);
            await page.goto(`${origin}/settings/activities`);
            await page.getByRole("button", { name: "Add Your First Activity" }).waitFor();
            await shoot(page, name("activities-empty"));

            await signInAs(page, origin, noAreasEmail);
            await page.goto(`${origin}/settings/activities`);
            await page.getByRole("button", { name: "Add New Activity" }).click();
            await page.getByRole("dialog", { name: "Add New Activity" }).waitFor();
            await shoot(page, name("editor-without-areas"));
            await page.keyboard.press("Escape");
            await shoot(page, name("activities-without-areas"));
          } finally {
            await browser.close();
          }
        },
      );
    }
  }
});
