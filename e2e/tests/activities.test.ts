import type { Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { call, newEmail, signIn, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

interface StoredActivity {
  id: number;
  name: string;
  parent_id: number | null;
  order: number;
}

/** The account's own client, as another device would speak to the backend. */
function backend(token: string) {
  const api = <T>(path: string, method = "GET", body?: unknown) =>
    call<T>(suite.server.origin, path, {
      method,
      token,
      ...(body !== undefined && { body: JSON.stringify(body) }),
    });
  return {
    activities: () => api<StoredActivity[]>("activities/"),
    areas: () => api<{ id: number; name: string }[]>("areas/"),
    addActivity: (name: string) =>
      api<StoredActivity>("activities/", "POST", { name, trackable: true }),
    /** One finished time entry on the activity: an hour, a month ago, clear of the samples. */
    track: async (activityId: number) => {
      const now = Date.now() - 30 * 86_400_000;
      await api("time-tracking/create-entry/", "POST", {
        activity_id: activityId,
        start_time: new Date(now - 2 * 3_600_000).toISOString(),
        end_time: new Date(now - 3_600_000).toISOString(),
      });
    },
  };
}

/**
 * A new account (with the sample catalogue) on the activities screen. The editor's first-time
 * tour is marked as seen: these tests are about the editor, not about the tour.
 */
async function openActivities(page: Page) {
  const email = newEmail();
  await signUp(suite.server.origin, email);
  const token = await signIn(suite.server.origin, email);
  await fetch(`${suite.server.origin}/api/auth/profile/`, {
    method: "PATCH",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ activity_form_tour_completed: true }),
  });
  await signInThroughForm(page, suite.server.origin, email);
  await page.goto(`${suite.server.origin}/settings/activities`);
  await page.getByRole("button", { name: "Add New Activity" }).waitFor();
  return backend(token);
}

async function reloadActivities(page: Page) {
  await page.reload();
  await page.getByRole("button", { name: "Add New Activity" }).waitFor();
}

const notice = (page: Page, text: string) =>
  page.getByRole("alert").filter({ hasText: text }).waitFor();

/** Waits until the drag's live region says `text`. */
async function heard(page: Page, text: string): Promise<void> {
  await page
    .locator('[id^="DndLiveRegion"]')
    .filter({ hasText: text })
    .waitFor({ state: "attached" });
}

function answered(page: Page, method: string, path: RegExp) {
  return page.waitForResponse(
    (response) =>
      response.request().method() === method && path.test(new URL(response.url()).pathname),
  );
}

describe("the activities screen in the browser", () => {
  it("creates an activity with an icon, a parent, an area split and a goal", async () => {
    const { page } = suite.browser;
    const api = await openActivities(page);
    const catalogue = await api.activities();
    const areas = await api.areas();
    const exercise = catalogue.find((activity) => activity.name === "Exercise");
    const [work, health] = areas;
    if (!exercise || !work || !health) throw new Error("the sample catalogue has changed");

    await page.getByRole("button", { name: "Add New Activity" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Activity" });

    // The icon: found by a Russian word, in a colour of its own.
    await dialog.getByRole("button", { name: "Icon", exact: true }).click();
    await dialog.getByPlaceholder("Search icons and emojis...").fill("бег");
    await dialog.getByRole("button", { name: "running", exact: true }).click();
    await dialog.getByRole("button", { name: "#ef4444" }).click();
    await dialog.getByRole("button", { name: "Save" }).click();

    await dialog.getByLabel("Activity Name").fill("Evening run");
    await dialog.getByRole("combobox", { name: "Parent Activity" }).click();
    await page.getByRole("option", { name: "Exercise" }).click();

    await dialog.getByRole("button", { name: "Add Area" }).click();
    await dialog.getByRole("button", { name: "Add Area" }).click();
    const first = dialog.getByLabel("Area 1 percentage");
    const second = dialog.getByLabel("Area 2 percentage");
    expect([await first.inputValue(), await second.inputValue()]).toEqual(["50", "50"]);
    await first.fill("70");
    expect(await second.inputValue()).toBe("30");

    await dialog.getByRole("switch", { name: "Time Goal" }).click();
    await dialog.getByRole("radio", { name: "Weekly" }).click();
    const week = dialog.getByRole("region", { name: "Weekly Schedule" });
    await week.getByRole("checkbox", { name: "Monday" }).click();
    await week.getByRole("checkbox", { name: "Wednesday" }).click();
    await week
      .getByRole("group", { name: "Monday" })
      .getByRole("button", { name: "+1 hour" })
      .click();
    await week
      .getByRole("group", { name: "Wednesday" })
      .getByRole("button", { name: "+10 minutes" })
      .click();
    expect(await week.getByText("Total: 1h 10m").count()).toBe(1);

    const created = answered(page, "POST", /\/api\/activities\/$/);
    await dialog.getByRole("button", { name: "Add Activity" }).click();
    const body: unknown = (await created).request().postDataJSON();
    expect(body).toEqual({
      name: "Evening run",
      icon: "icon:running",
      icon_color: "#ef4444",
      parent_id: exercise.id,
      trackable: true,
      assignments: [
        { area_id: work.id, percentage: 70 },
        { area_id: health.id, percentage: 30 },
      ],
      goal: {
        goalType: "minimum",
        periodType: "weekly",
        targetMinutes: 70,
        customSchedule: { type: "weekly", schedule: { monday: 60, wednesday: 10 } },
      },
    });

    await notice(page, "Activity created");
    expect(await dialog.count()).toBe(0);
    await page.getByRole("button", { name: "Reorder Evening run" }).waitFor();
    expect(await page.getByText("Min 1h 10m/week (MON/WED)").count()).toBe(1);
    const stored = (await api.activities()).find((activity) => activity.name === "Evening run");
    expect(stored?.parent_id).toBe(exercise.id);
  });

  it("refuses a weekly goal whose only day is at 0 without sending anything", async () => {
    const { page } = suite.browser;
    await openActivities(page);
    const sent: string[] = [];
    page.on("request", (request: Request) => {
      if (request.method() !== "GET") sent.push(`${request.method()} ${request.url()}`);
    });

    await page.getByRole("button", { name: "Add New Activity" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Activity" });
    await dialog.getByLabel("Activity Name").fill("Stretching");
    await dialog.getByRole("switch", { name: "Time Goal" }).click();
    await dialog.getByRole("radio", { name: "Weekly" }).click();
    await dialog.getByRole("checkbox", { name: "Monday" }).click();
    await dialog.getByRole("button", { name: "Add Activity" }).click();

    await dialog.getByText("Select at least one day with a goal").waitFor();
    expect(sent).toEqual([]);
  });

  it("drags a row right under its sibling, which makes it that sibling's child", async () => {
    const { page } = suite.browser;
    const api = await openActivities(page);
    const before = await api.activities();
    const sleep = before.find((activity) => activity.name === "Sleep");
    const reading = before.find((activity) => activity.name === "Reading");
    if (!sleep || !reading) throw new Error("the sample catalogue has changed");
    expect(sleep.parent_id).toBeNull();
    expect(reading.parent_id).toBeNull();
    expect(reading.order).toBe(sleep.order + 1);

    const handle = await page.getByRole("button", { name: "Reorder Reading" }).boundingBox();
    if (!handle) throw new Error("the handle is not on screen");
    const reordered = answered(page, "POST", /\/api\/activities\/reorder\/$/);
    const x = handle.x + handle.width / 2;
    const y = handle.y + handle.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    // Two levels to the right, in steps as a hand moves: one level below the line above is
    // as deep as it goes.
    await page.mouse.move(x + 90, y, { steps: 12 });
    await page.getByText("Drop here").waitFor();
    await page.mouse.up();

    expect((await reordered).request().postDataJSON()).toEqual({
      activity_id: reading.id,
      new_parent_id: sleep.id,
      new_order: 0,
    });
    // Drawn under its new parent at once, and still there after a reload.
    await page.getByRole("button", { name: "Collapse Sleep" }).waitFor();
    await reloadActivities(page);
    await page.getByRole("button", { name: "Collapse Sleep" }).click();
    await page.getByRole("button", { name: "Reorder Reading" }).waitFor({ state: "detached" });
    const after = await api.activities();
    expect(after.find((activity) => activity.id === reading.id)?.parent_id).toBe(sleep.id);
  });

  it("moves a row under the one above it with the keyboard", async () => {
    const { page } = suite.browser;
    const api = await openActivities(page);
    const catalogue = await api.activities();
    const family = catalogue.find((activity) => activity.name === "Family time");
    const friends = catalogue.find((activity) => activity.name === "Friends");
    if (!family || !friends) throw new Error("the sample catalogue has changed");
    expect(friends.order).toBe(family.order + 1);

    await page.getByRole("button", { name: "Reorder Friends" }).focus();
    const reordered = answered(page, "POST", /\/api\/activities\/reorder\/$/);
    await page.keyboard.press("Space");
    await heard(page, "Picked up Friends");
    await page.keyboard.press("ArrowRight");
    await heard(page, "Friends would go under Family time, in place 1.");
    await page.keyboard.press("Space");

    expect((await reordered).request().postDataJSON()).toEqual({
      activity_id: friends.id,
      new_parent_id: family.id,
      new_order: 0,
    });
    await page.getByRole("button", { name: "Collapse Family time" }).waitFor();
  });

  it("deletes an activity without time entries at once, and one with entries after asking", async () => {
    const { page } = suite.browser;
    const api = await openActivities(page);
    await api.addActivity("Unused");
    const tracked = await api.addActivity("Tracked once");
    await api.track(tracked.id);
    await reloadActivities(page);
    const deletes: string[] = [];
    page.on("request", (request: Request) => {
      if (request.method() === "DELETE") deletes.push(new URL(request.url()).search);
    });

    await page.getByRole("button", { name: "Actions for Unused" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    await notice(page, "Activity deleted");
    await page.getByRole("button", { name: "Reorder Unused" }).waitFor({ state: "detached" });
    expect(await page.getByRole("alertdialog", { name: "Delete Activity" }).count()).toBe(0);
    expect(deletes).toEqual([""]);

    await page.getByRole("button", { name: "Actions for Tracked once" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    const question = page.getByRole("alertdialog", { name: "Delete Activity" });
    await question.waitFor();
    expect(await question.getByText("This action cannot be undone").count()).toBe(1);
    expect(await question.getByText('Activity "Tracked once" has 1 time entry.').count()).toBe(1);
    expect(
      await question
        .getByText(
          "Deleting this activity will also delete all associated time entries. This cannot be undone.",
        )
        .count(),
    ).toBe(1);
    await question.getByRole("button", { name: "Delete with Time Entries" }).click();
    await question.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Reorder Tracked once" }).waitFor({ state: "detached" });
    // The row that opened the question is gone; the focus stays on the page, not on its body.
    await expect
      .poll(() => page.evaluate(() => document.activeElement?.textContent?.trim()))
      .toBe("Add New Activity");
    expect(deletes).toEqual(["", "", "?force=true"]);
    const left = (await api.activities()).map((activity) => activity.name);
    expect(left).not.toContain("Unused");
    expect(left).not.toContain("Tracked once");
  });

  it("lets a layer inside the editor cover the whole window, as the form tour's spotlight needs", async () => {
    const { page } = suite.browser;
    await openActivities(page);
    await page.getByRole("button", { name: "Add New Activity" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Activity" });
    await dialog.waitFor();

    const covered = await dialog.evaluate((box) => {
      const layer = document.createElement("div");
      layer.style.cssText = "position: fixed; inset: 0;";
      box.append(layer);
      const rect = layer.getBoundingClientRect();
      const corners = [
        [1, 1],
        [window.innerWidth - 2, window.innerHeight - 2],
      ].map(([x = 0, y = 0]) => document.elementFromPoint(x, y) === layer);
      layer.remove();
      return { width: rect.width, height: rect.height, corners };
    });
    expect(covered).toEqual({
      width: await page.evaluate(() => window.innerWidth),
      height: await page.evaluate(() => window.innerHeight),
      corners: [true, true],
    });
  });
});
