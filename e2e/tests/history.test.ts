import type { Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";
import { daysAgo, localDay, timelineApi, type TimelineApi } from "../support/timeline";

// The page, the account and this process share one zone, so that local days agree everywhere.
const ZONE = Intl.DateTimeFormat().resolvedOptions().timeZone;
const suite = browserSuite({ timezoneId: ZONE });

/** A day long enough ago that the sample data left it empty. */
const PAST = 40;
const pastDay = localDay(daysAgo(PAST));
const at = (hour: number, minute = 0, second = 0) => daysAgo(PAST, hour, minute, second);

interface Account {
  page: Page;
  api: TimelineApi;
  /** The sample activities that can be tracked, by name. */
  activity: (index: number) => { id: number; name: string };
}

async function signedIn(): Promise<Account> {
  const { page } = suite.browser;
  const { origin } = suite.server;
  const email = newEmail();
  const token = await signUp(origin, email, { timezone: ZONE });
  const api = timelineApi(origin, token);
  const trackable = await api.trackable();
  await signInThroughForm(page, origin, email);
  return {
    page,
    api,
    activity(index) {
      const found = trackable[index];
      if (!found) throw new Error(`no trackable activity ${String(index)}`);
      return found;
    },
  };
}

async function openHistory(page: Page, query = ""): Promise<void> {
  await page.goto(`${suite.server.origin}/history${query}`);
  await page.getByRole("navigation", { name: "Period" }).waitFor();
}

const address = (page: Page) => {
  const url = new URL(page.url());
  return url.pathname + url.search;
};

const blocks = (page: Page) => page.locator("article[data-entry-id]");
const block = (page: Page, name: string) => page.getByRole("article", { name, exact: true });

function answered(page: Page, path: string): Promise<Request> {
  return page
    .waitForResponse((response) => response.url().endsWith(`/api/${path}`) && response.ok())
    .then((response) => response.request());
}

async function chooseActivity(page: Page, picker: string, name: string): Promise<void> {
  await page.getByRole("combobox", { name: picker }).click();
  await page.getByRole("option", { name, exact: true }).click();
}

describe("the history's day timeline in the browser", () => {
  it("shows today's entries and puts a start from another device at the top at once", async () => {
    const { page, api, activity } = await signedIn();
    await openHistory(page);
    const header = page.getByText(/^\d+ entr(y|ies) • Drag to adjust$/);
    const before = Number.parseInt((await header.textContent()) ?? "", 10);
    expect(await blocks(page).count()).toBe(before);

    const started = activity(2);
    await api.start(started.id);
    await page
      .getByText(`${String(before + 1)} ${before === 0 ? "entry" : "entries"} • Drag to adjust`)
      .waitFor();
    const top = blocks(page).first();
    expect(await top.getAttribute("aria-label")).toBe(started.name);
    await top.getByRole("img", { name: "Running" }).waitFor();
  });

  it("moves through days and weeks by the bar and writes the addresses", async () => {
    const { page } = await signedIn();
    const today = localDay(new Date());
    const yesterday = localDay(daysAgo(1));
    await openHistory(page);
    expect(address(page)).toBe("/history");
    const next = page.getByRole("button", { name: "Next day" });
    expect(await next.isDisabled()).toBe(true);
    // The label leads back to today only when today is not shown.
    expect(await page.getByRole("button", { name: /Today/ }).count()).toBe(0);

    await page.getByRole("button", { name: "Previous day" }).click();
    await page.waitForURL((url) => url.search === `?date=${yesterday}`);
    await page.getByRole("button", { name: /Today/ }).click();
    await page.waitForURL((url) => url.pathname === "/history" && url.search === "");

    await page.goBack();
    await page.waitForURL((url) => url.search === `?date=${yesterday}`);
    // The view follows the address back to yesterday, where next is offered.
    await page.getByRole("button", { name: "Next day", disabled: false }).click();
    await page.waitForURL((url) => url.search === "");

    await openHistory(page, `?mode=week&date=${today}`);
    await page.getByRole("button", { name: "Previous week" }).click();
    await page.waitForURL((url) => url.search === `?mode=week&date=${localDay(daysAgo(7))}`);
    await page.getByRole("button", { name: "Next week" }).click();
    await page.waitForURL((url) => url.search === "?mode=week");

    // A date that is no date is ignored (the week mode just left is the stored one: ask for days).
    await openHistory(page, "?mode=day&date=2024-02-30");
    await page.getByRole("heading", { name: "Timeline" }).waitFor();
    expect(await page.getByRole("button", { name: "Next day" }).isDisabled()).toBe(true);
  });

  it("writes the mode to the address and keeps the mode and grouping over a reload", async () => {
    const { page } = await signedIn();
    await openHistory(page);
    await page.getByRole("button", { name: "Period: Day" }).click();
    await page.getByRole("menuitemradio", { name: "Week" }).click();
    await page.waitForURL((url) => url.search === "?mode=week");
    const grouping = page.getByRole("group", { name: "Group by:" });
    await grouping.getByRole("button", { name: "Day" }).click();
    await page.getByText("Week Total").waitFor();

    await page.reload();
    await page.getByText("Week Total").waitFor();
    expect(await grouping.getByRole("button", { name: "Day" }).getAttribute("aria-pressed")).toBe(
      "true",
    );

    await page.getByRole("button", { name: "Period: Week" }).click();
    await page.getByRole("menuitemradio", { name: "Month" }).click();
    await page.waitForURL((url) => url.search === "?mode=month");
    await grouping.getByRole("button", { name: "Month" }).click();
    await page.getByRole("button", { name: "Period: Month" }).click();
    await page.getByRole("menuitemradio", { name: "Year" }).click();
    await page.waitForURL((url) => url.search === "?mode=year");
    await grouping.getByRole("button", { name: "Year" }).click();

    // Without a mode in the address the stored one shows; each mode keeps its grouping.
    await openHistory(page);
    await page.waitForURL((url) => url.search === "?mode=year");
    expect(await grouping.getByRole("button", { name: "Year" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    await openHistory(page, "?mode=month");
    expect(await grouping.getByRole("button", { name: "Month" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
  });

  it("drags a free end up by 30 s a pixel, stops it at the entry above, and keeps it", async () => {
    const { page, api, activity } = await signedIn();
    const lower = activity(0);
    const upper = activity(1);
    await api.create(lower.id, at(9), at(10));
    await api.create(upper.id, at(11), at(12));
    await openHistory(page, `?date=${pastDay}`);

    const dragEnd = async (pixels: number) => {
      const handle = page.getByRole("button", { name: `Adjust the end of ${lower.name}` });
      const box = await handle.boundingBox();
      if (!box) throw new Error("the handle is not on screen");
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      const sent = answered(page, "time-tracking/adjust-boundary/");
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x, y - pixels, { steps: 8 });
      await page.mouse.up();
      return (await sent).postDataJSON() as Record<string, unknown>;
    };

    // 40 px up: twenty minutes later.
    expect(await dragEnd(40)).toEqual({
      entry_id: expect.any(Number) as number,
      boundary: "end",
      new_time: at(10, 20).toISOString(),
      selected_date: pastDay,
    });
    await block(page, lower.name)
      .getByText(/10:20:00/)
      .waitFor();

    // Far up: the end stops on the start of the entry above, and the two now share one edge.
    expect((await dragEnd(400)).new_time).toBe(at(11).toISOString());
    await page
      .getByRole("button", { name: `Adjust the edge between ${lower.name} and ${upper.name}` })
      .waitFor();

    await page.reload();
    await block(page, lower.name)
      .getByText(/11:00:00/)
      .waitFor();
    const stored = await api.byDate(pastDay);
    expect(stored.find((entry) => entry.activity_id === lower.id)?.end_time).toBe(
      at(11).toISOString(),
    );
  });

  it("splits at the slider's middle, replaces the second part's activity and deletes it", async () => {
    const { page, api, activity } = await signedIn();
    const first = activity(0);
    const second = activity(1);
    const third = activity(2);
    await api.create(first.id, at(9), at(9, 10));
    await openHistory(page, `?date=${pastDay}`);

    await page.getByRole("button", { name: `Entry actions for ${first.name}` }).click();
    await page.getByRole("menuitem", { name: "Split Entry" }).click();
    const split = page.getByRole("dialog", { name: "Split Time Entry" });
    await split.getByText(`Split "${first.name}" into two separate entries.`).waitFor();
    expect(await split.getByRole("slider").getAttribute("aria-valuenow")).toBe("5");
    const splitButton = split.getByRole("button", { name: "Split Entry" });
    expect(await splitButton.isDisabled()).toBe(true);
    await chooseActivity(page, "Activity of the second part", second.name);
    const splitSent = answered(page, "time-tracking/split-entry/");
    await splitButton.click();
    // The next whole second after the start, plus five minutes.
    expect(((await splitSent).postDataJSON() as { split_time: string }).split_time).toBe(
      at(9, 5, 1).toISOString(),
    );
    await split.waitFor({ state: "detached" });
    await block(page, second.name).waitFor();
    expect(await blocks(page).count()).toBe(2);

    await page.getByRole("button", { name: `Entry actions for ${second.name}` }).click();
    await page.getByRole("menuitem", { name: "Replace Activity" }).click();
    const replace = page.getByRole("dialog", { name: "Replace Activity" });
    await replace
      .getByText(`Select a new activity for the entry currently assigned to "${second.name}"`)
      .waitFor();
    await chooseActivity(page, "New activity", third.name);
    await replace.getByRole("button", { name: "Replace", exact: true }).click();
    await replace.waitFor({ state: "detached" });
    await block(page, third.name).waitFor();

    await page.getByRole("button", { name: `Entry actions for ${third.name}` }).click();
    await page.getByRole("menuitem", { name: "Delete Entry" }).click();
    const remove = page.getByRole("alertdialog", { name: "Delete Time Entry" });
    await remove
      .getByText(`Are you sure you want to delete the entry for "${third.name}"?`)
      .waitFor();
    await remove.getByRole("button", { name: "Delete Entry" }).click();
    await remove.waitFor({ state: "detached" });
    await page.getByText("1 entry • Drag to adjust").waitFor();
    // The deleted entry's actions button is gone; the focus stays in the timeline's card.
    await expect
      .poll(() => page.evaluate(() => document.activeElement?.textContent?.trim()))
      .toBe("Timeline");

    const stored = await api.byDate(pastDay);
    expect(stored.map((entry) => [entry.activity_id, entry.start_time, entry.end_time])).toEqual([
      [first.id, at(9).toISOString(), at(9, 5, 1).toISOString()],
    ]);
  });

  it("adds an entry on an empty day, refusing an end before the start", async () => {
    const { page, api, activity } = await signedIn();
    const chosen = activity(0);
    await openHistory(page, `?date=${pastDay}`);
    await page.getByRole("heading", { name: "No time tracked" }).waitFor();
    await page
      .getByText("No entries for this day. Start tracking or add an entry manually.")
      .waitFor();
    await page.getByRole("button", { name: "Add Entry" }).click();

    const dialog = page.getByRole("dialog", { name: "Add Time Entry" });
    const start = dialog.getByLabel("Start Time");
    const end = dialog.getByLabel("End Time");
    expect(await start.inputValue()).toBe("09:00");
    expect(await end.inputValue()).toBe("10:00");
    await dialog.getByText("Duration: 1h 0m").waitFor();
    const add = dialog.getByRole("button", { name: "Add Entry" });
    expect(await add.isDisabled()).toBe(true);

    await chooseActivity(page, "Activity", chosen.name);
    await end.fill("08:30");
    await dialog.getByText("Invalid (end must be after start)").waitFor();
    expect(await add.isDisabled()).toBe(true);
    await end.fill("10:15");
    await dialog.getByText("Duration: 1h 15m").waitFor();

    const sent = answered(page, "time-tracking/create-entry/");
    await add.click();
    expect((await sent).postDataJSON()).toEqual({
      activity_id: chosen.id,
      start_time: at(9).toISOString(),
      end_time: at(10, 15).toISOString(),
    });
    await dialog.waitFor({ state: "detached" });
    await block(page, chosen.name).waitFor();
    expect((await api.byDate(pastDay)).length).toBe(1);
  });

  it("tells the user in an alert box when an added entry is refused", async () => {
    const { page, api, activity } = await signedIn();
    const chosen = activity(0);
    await openHistory(page, `?date=${pastDay}`);
    await page.getByRole("button", { name: "Add Entry" }).click();
    const dialog = page.getByRole("dialog", { name: "Add Time Entry" });
    await chooseActivity(page, "Activity", chosen.name);
    // Another device fills the hour meanwhile.
    await api.create(activity(1).id, at(9, 30), at(9, 45));
    await dialog.getByRole("button", { name: "Add Entry" }).click();

    const alert = page.getByRole("alertdialog", { name: "Failed to create entry" });
    await alert.getByText("The new entry overlaps an existing entry.").waitFor();
    await alert.getByRole("button", { name: "OK" }).click();
    expect(await dialog.isVisible()).toBe(true);
  });

  it("opens a week row's entry in the day view and flashes it", async () => {
    const { page, api, activity } = await signedIn();
    const chosen = activity(0);
    const entry = await api.create(chosen.id, at(14), at(15, 30));
    await openHistory(page, `?mode=week&date=${pastDay}`);
    await page.getByRole("button", { name: `Edit in day view: ${chosen.name}` }).click();
    await page.waitForURL((url) => url.search === `?date=${pastDay}`);
    await page.getByRole("button", { name: "Period: Day" }).waitFor();
    await page.waitForFunction(
      (id) =>
        (document.querySelector(`[data-entry-id="${String(id)}"]`)?.getAnimations().length ?? 0) >
        0,
      entry.id,
    );
  });
});
