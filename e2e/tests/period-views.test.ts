import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { call, newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

async function openView(page: Page, path: string, title: string): Promise<void> {
  const email = newEmail();
  await signUp(suite.server.origin, email);
  await signInThroughForm(page, suite.server.origin, email);
  await page.goto(`${suite.server.origin}${path}`);
  await page.getByRole("heading", { name: title }).waitFor();
}

function trackingAnswer(page: Page, command: "start" | "switch" | "stop") {
  return page.waitForResponse(
    (response) =>
      new URL(response.url()).pathname === `/api/time-tracking/${command}/` && response.ok(),
  );
}

/** Weeks begin on Sunday and week 1 holds 1 January, whatever the user's week start. */
function sundayWeekNumber(date: Date): number {
  const sunday = new Date(date.getFullYear(), date.getMonth(), date.getDate() - date.getDay());
  const saturday = new Date(sunday.getFullYear(), sunday.getMonth(), sunday.getDate() + 6);
  if (saturday.getFullYear() > date.getFullYear()) return 1;
  const firstSunday = new Date(
    date.getFullYear(),
    0,
    1 - new Date(date.getFullYear(), 0, 1).getDay(),
  );
  return Math.round((sunday.getTime() - firstSunday.getTime()) / (7 * 86_400_000)) + 1;
}

describe("the daily, weekly and monthly views in the browser", () => {
  it("draws the day's pie with Free Time, and a row press starts, switches and stops tracking", async () => {
    const { page } = suite.browser;
    await openView(page, "/daily", "Daily View");
    await page.getByRole("heading", { name: "24-Hour Distribution" }).waitFor();
    const pie = page.getByRole("img", { name: "24-Hour Distribution" });
    await pie.locator('path[name="Free Time"]').waitFor();
    await page.getByText("Free Time", { exact: true }).waitFor();
    await page.getByText("Total Day").waitFor();
    expect(await page.getByRole("button", { name: "Today" }).isDisabled()).toBe(true);

    const deepWork = page.getByRole("button", { name: /Deep work/ });
    const meetings = page.getByRole("button", { name: /Meetings/ });
    const started = trackingAnswer(page, "start");
    await deepWork.click();
    expect((await started).request().postDataJSON()).toMatchObject({
      activity_id: expect.any(Number),
    });
    await deepWork.and(page.locator('[aria-pressed="true"]')).waitFor();
    await deepWork.getByRole("status", { name: "Tracking in progress" }).waitFor();

    const switched = trackingAnswer(page, "switch");
    await meetings.click();
    await switched;
    await meetings.and(page.locator('[aria-pressed="true"]')).waitFor();
    expect(await deepWork.getAttribute("aria-pressed")).toBe("false");

    const stopped = trackingAnswer(page, "stop");
    await meetings.click();
    await stopped;
    await meetings.and(page.locator('[aria-pressed="false"]')).waitFor();

    // Paging away from today and back.
    await page.getByRole("button", { name: "Next day", exact: true }).click();
    expect(await page.getByRole("button", { name: "Today" }).isDisabled()).toBe(false);
    await page.getByRole("button", { name: "Today" }).click();
    expect(await page.getByRole("button", { name: "Today" }).isDisabled()).toBe(true);
  });

  it("reads Week N with Sunday weeks and asks for the week again on every day moved to", async () => {
    const { page } = suite.browser;
    const weekRequests: string[] = [];
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (url.pathname === "/api/activities/by-week/") weekRequests.push(url.search);
    });
    await openView(page, "/weekly", "Weekly View");
    await page.getByRole("heading", { name: "Weekly Distribution" }).waitFor();
    await page.getByText("How your week is allocated (168 hours)").waitFor();
    await page.getByText(`Week ${String(sundayWeekNumber(new Date()))}`, { exact: true }).waitFor();
    expect(await page.getByRole("button", { name: "This Week" }).isDisabled()).toBe(true);
    expect(weekRequests.at(-1)).toMatch(/^\?date=\d{4}-\d{2}-\d{2}&week_start_day=[0-6]$/);

    const count = weekRequests.length;
    await page.getByRole("button", { name: "Next week", exact: true }).click();
    await expect.poll(() => weekRequests.length).toBe(count + 1);
    expect(await page.getByRole("button", { name: "This Week" }).isDisabled()).toBe(false);
    await page.getByRole("button", { name: "This Week" }).click();
    await expect.poll(() => weekRequests.length).toBe(count + 2);
  });

  it("sends a user without activities to the track screen to make some", async () => {
    const { page } = suite.browser;
    const email = newEmail();
    const token = await signUp(suite.server.origin, email);
    await call(suite.server.origin, "auth/clear-all-data/", {
      method: "POST",
      token,
      body: JSON.stringify({ confirmation: "delete" }),
    });
    await signInThroughForm(page, suite.server.origin, email);
    await page.goto(`${suite.server.origin}/weekly`);
    await page.getByText("No activities scheduled for this week").waitFor();
    expect(await page.getByRole("img", { name: "Weekly Distribution" }).count()).toBe(0);
    await page.getByRole("link", { name: "Manage Activities" }).click();
    await page.waitForURL((url) => url.pathname === "/track");
  });

  it("sizes the month by its days", async () => {
    const { page } = suite.browser;
    await openView(page, "/monthly", "Monthly View");
    const now = new Date();
    const days = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
    await page
      .getByText(`How your month is allocated (${String(days)} days, ${String(days * 24)} hours)`)
      .waitFor();
    await page.getByText(`${String(days * 24)}h`, { exact: true }).waitFor();
    await page.getByText(String(now.getFullYear()), { exact: true }).waitFor();
  });
});
