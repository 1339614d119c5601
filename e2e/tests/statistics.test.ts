import type { Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

/** A new account with the sample data, signed in, on the statistics screen. */
async function openStatistics(page: Page): Promise<void> {
  const email = newEmail();
  await signUp(suite.server.origin, email);
  await signInThroughForm(page, suite.server.origin, email);
  await page.goto(`${suite.server.origin}/statistics`);
  await page.getByRole("heading", { name: "Statistics" }).waitFor();
}

/** The query of every statistics request the page sends from now on. */
function statisticsRequests(page: Page): URLSearchParams[] {
  const seen: URLSearchParams[] = [];
  page.on("request", (request: Request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/statistics/") seen.push(url.searchParams);
  });
  return seen;
}

function statisticsAnswer(page: Page, check: (query: URLSearchParams) => boolean) {
  return page.waitForResponse((response) => {
    const url = new URL(response.url());
    return url.pathname === "/api/statistics/" && response.ok() && check(url.searchParams);
  });
}

function historyAnswer(page: Page, check: (query: URLSearchParams) => boolean) {
  return page.waitForResponse((response) => {
    const url = new URL(response.url());
    return url.pathname === "/api/statistics/history/" && response.ok() && check(url.searchParams);
  });
}

const pressed = async (page: Page, name: string) =>
  page.getByRole("button", { name, exact: true }).getAttribute("aria-pressed");

/** Yesterday is always a whole sample day; today may not have a finished block yet. */
async function showYesterday(page: Page): Promise<void> {
  await page.getByRole("button", { name: "Previous day" }).click();
  await page.getByRole("heading", { name: "Time Distribution" }).waitFor();
}

describe("the statistics screen in the browser", () => {
  it("shows the ring and the list, and keeps the grouping and the list mode over a reload", async () => {
    const { page } = suite.browser;
    await openStatistics(page);
    await showYesterday(page);

    const ring = page.getByRole("img", { name: "Time Distribution" });
    await ring.locator("path.recharts-sector").first().waitFor();
    expect(await ring.locator("path.recharts-sector").count()).toBeGreaterThan(3);
    await page.getByRole("button", { name: /^Deep work/ }).waitFor();
    await page.getByText("Total Tracked").waitFor();
    expect(await page.getByText(/^\(\d+\.\d% of 24h\)$/).count()).toBe(1);

    await page.getByRole("button", { name: "Area", exact: true }).click();
    await page.getByRole("heading", { name: "Areas" }).waitFor();
    await page.getByRole("button", { name: /^Work/ }).waitFor();
    // A reload starts at today again, which may hold no finished block yet.
    await page.reload();
    await showYesterday(page);
    await page.getByRole("heading", { name: "Areas" }).waitFor();
    expect(await pressed(page, "Area")).toBe("true");

    await page.getByRole("button", { name: "Activity", exact: true }).click();
    await page.getByRole("button", { name: "Tree", exact: true }).click();
    await page.getByText("(sum)").first().waitFor();
    await page.reload();
    await showYesterday(page);
    await page.getByRole("heading", { name: "Activities" }).waitFor();
    expect(await pressed(page, "Activity")).toBe("true");
    expect(await pressed(page, "Tree")).toBe("true");
    // Work is a grouping with no time of its own: its row sums its children.
    const work = page
      .getByRole("listitem")
      .filter({ has: page.getByRole("button", { name: /^Work/ }) });
    await work.getByText("(sum)").waitFor();
    await work.getByRole("button", { name: "Collapse Work" }).click();
    expect(await page.getByRole("button", { name: /^Deep work/ }).count()).toBe(0);
    await work.getByRole("button", { name: "Expand Work" }).click();
    await page.getByRole("button", { name: /^Deep work/ }).waitFor();
  });

  it("groups by activity without the switch for a user who does not use areas", async () => {
    const { page } = suite.browser;
    const requests = statisticsRequests(page);
    const email = newEmail();
    const token = await signUp(suite.server.origin, email);
    const answer = await fetch(`${suite.server.origin}/api/auth/profile/`, {
      method: "PATCH",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
      body: JSON.stringify({ use_areas: false }),
    });
    expect(answer.ok).toBe(true);
    await signInThroughForm(page, suite.server.origin, email);
    // Chosen while areas were still in use.
    await page.evaluate(() => {
      localStorage.setItem("statistics-group-by", "area");
    });
    await page.goto(`${suite.server.origin}/statistics`);
    await page.getByRole("heading", { name: "Statistics" }).waitFor();
    await expect.poll(() => requests.length).toBeGreaterThan(0);
    expect(requests.map((q) => q.get("group_by"))).not.toContain("area");
    expect(await page.getByRole("button", { name: "Area", exact: true }).count()).toBe(0);
  });

  it("moves in every period mode, never past the present, and asks for a custom range only with both ends", async () => {
    const { page } = suite.browser;
    const requests = statisticsRequests(page);
    await openStatistics(page);
    const chooseMode = async (label: string) => {
      await page.getByRole("button", { name: /^Period: / }).click();
      await page.getByRole("menuitemradio", { name: label }).click();
    };

    for (const mode of ["Day", "Week", "Month", "Quarter", "Year"]) {
      const type = mode.toLowerCase();
      const previous = page.getByRole("button", { name: `Previous ${type}` });
      const next = page.getByRole("button", { name: `Next ${type}` });
      // Day is where the screen starts; its first answer may have come already.
      if (mode !== "Day") await chooseMode(mode);
      await expect
        .poll(() => requests.some((q) => q.get("period_type") === type), { timeout: 20_000 })
        .toBe(true);
      expect(await next.isDisabled()).toBe(true);
      const current = requests
        .filter((q) => q.get("period_type") === type)
        .at(-1)
        ?.get("date");
      expect(current).toMatch(/^\d{4}-\d{2}-\d{2}$/);

      const earlier = statisticsAnswer(
        page,
        (q) => q.get("period_type") === type && q.get("date") !== current,
      );
      await previous.click();
      const moved = new URL((await earlier).url()).searchParams;
      expect((moved.get("date") ?? "") < (current ?? "")).toBe(true);
      expect(moved.get("week_start_day")).toMatch(/^[0-6]$/);
      expect(await next.isDisabled()).toBe(false);
      const backToToday = page.getByRole("button", { name: /Today$/ });
      if (mode === "Day") await backToToday.click();
      else await next.click();
      expect(await next.isDisabled()).toBe(true);
      // On the current period the label is inert and carries no hint.
      expect(await backToToday.count()).toBe(0);
    }

    await chooseMode("Custom");
    await page.getByText("Select start and end dates to view statistics").waitFor();
    expect(await page.getByRole("button", { name: /^(Previous|Next) / }).count()).toBe(0);
    const before = requests.length;

    await page.getByRole("button", { name: "Start", exact: true }).click();
    await page.getByRole("dialog").getByRole("button").filter({ hasText: /^1$/ }).first().click();
    await page.getByRole("button", { name: /^Start: / }).waitFor();
    await page.getByText("Select start and end dates to view statistics").waitFor();
    expect(requests.filter((q) => q.get("period_type") === "custom")).toEqual([]);

    const custom = statisticsAnswer(page, (q) => q.get("period_type") === "custom");
    await page.getByRole("button", { name: "End", exact: true }).click();
    await page.getByRole("dialog").getByRole("button").filter({ hasText: /^2$/ }).first().click();
    const query = new URL((await custom).url()).searchParams;
    expect(query.get("start_date")).toMatch(/^\d{4}-\d{2}-01$/);
    expect(query.get("end_date")).toMatch(/^\d{4}-\d{2}-02$/);
    expect(requests.length).toBe(before + 1);
  });

  it("opens a row's history: periods, paging, zoom and the trend tile", async () => {
    const { page } = suite.browser;
    await openStatistics(page);
    await showYesterday(page);

    const days = historyAnswer(
      page,
      (q) => q.get("period_type") === "day" && q.get("count") === "30" && !q.has("offset"),
    );
    await page.getByRole("button", { name: /^Deep work/ }).click();
    const dialog = page.getByRole("dialog", { name: /Deep work/ });
    expect(new URL((await days).url()).searchParams.get("item_type")).toBe("activity");
    await dialog.getByText("Trend", { exact: true }).waitFor();
    await dialog.getByText(/^(Up|Down|Stable)$/).waitFor();
    // The sample's deep work has a workday minimum: its badge, bands and legend show.
    await dialog.getByText("Min", { exact: true }).waitFor();
    await dialog.getByText("Minimum goal").waitFor();
    expect(await dialog.getByRole("button", { name: "Show newer periods" }).isDisabled()).toBe(
      true,
    );

    const weeks = historyAnswer(
      page,
      (q) => q.get("period_type") === "week" && q.get("count") === "12",
    );
    await dialog.getByRole("button", { name: "Weeks", exact: true }).click();
    await weeks;
    const older = historyAnswer(
      page,
      (q) => q.get("period_type") === "week" && q.get("offset") === "12",
    );
    await dialog.getByRole("button", { name: "Show older periods" }).click();
    await older;
    await dialog
      .getByText("No data for this period")
      .or(dialog.locator("path.recharts-curve").first())
      .waitFor();
    const newer = historyAnswer(page, (q) => q.get("period_type") === "week" && !q.has("offset"));
    await dialog.getByRole("button", { name: "Show newer periods" }).click();
    await newer;

    const zoomed = historyAnswer(page, (q) => q.get("count") === "16");
    await dialog.getByRole("button", { name: "Zoom out (show more periods)" }).click();
    await zoomed;
    const months = historyAnswer(
      page,
      (q) => q.get("period_type") === "month" && q.get("count") === "12",
    );
    await dialog.getByRole("button", { name: "Months", exact: true }).click();
    await months;
    await dialog.getByText(/^(Up|Down|Stable)$/).waitFor();

    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "hidden" });
  });
});
