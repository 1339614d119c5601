import type { Locator, Page } from "playwright-core";
import { describe, expect, it, onTestFinished } from "vitest";
import { PASSWORD, newEmail } from "../support/account.mjs";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

interface Profile {
  onboarding_completed: boolean;
  use_areas: boolean | null;
  activity_form_tour_completed: boolean;
}

/** A new account made through the sign-up form, which leads to the onboarding screen. */
async function signUpThroughForm(page: Page): Promise<void> {
  await page.goto(`${suite.server.origin}/signup`);
  await page.getByLabel("Email").fill(newEmail());
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByLabel("Confirm Password").fill(PASSWORD);
  await page.getByRole("button", { name: "Create Account", exact: true }).click();
  await page.waitForURL(`${suite.server.origin}/onboarding`);
  await page.getByRole("heading", { name: "Welcome to hourloom!" }).waitFor();
}

/** The signed-in user as the backend has it now. */
async function profileOf(page: Page): Promise<Profile> {
  const token = await page.evaluate(() => localStorage.getItem("access_token"));
  const response = await fetch(`${suite.server.origin}/api/auth/profile/`, {
    headers: { Authorization: `Bearer ${token ?? ""}` },
  });
  return ((await response.json()) as { user: Profile }).user;
}

/** The tour's card, by its title. */
function tourCard(page: Page, title: string): Locator {
  return page.getByRole("dialog", { name: title, exact: true });
}

async function counterOf(card: Locator): Promise<string> {
  await card.waitFor();
  return (/\d+ \/ \d+/.exec((await card.textContent()) ?? "") ?? [""])[0];
}

/** What is being tracked, as the backend says. */
async function trackedName(page: Page): Promise<string | null> {
  const token = await page.evaluate(() => localStorage.getItem("access_token"));
  const response = await fetch(`${suite.server.origin}/api/time-tracking/current/`, {
    headers: { Authorization: `Bearer ${token ?? ""}` },
  });
  const body = (await response.json()) as { activity_name?: string } | null;
  return body?.activity_name ?? null;
}

/**
 * The tour anchor the spotlight's window surrounds (8 px around its visible part: a target taller
 * than the window, such as a long day's timeline, is cut at the window's edges), with that
 * element's text; null while there is no window or it surrounds no anchor.
 */
async function spotlit(page: Page): Promise<{ anchor: string; text: string } | null> {
  return page.evaluate(() => {
    const hole = document.querySelector("[data-tour-spotlight]")?.getBoundingClientRect();
    if (!hole) return null;
    const near = (a: number, b: number) => Math.abs(a - b) <= 1.5;
    for (const element of document.querySelectorAll<HTMLElement>("[data-tour]")) {
      const whole = element.getBoundingClientRect();
      const box = {
        left: Math.max(whole.left, 0),
        top: Math.max(whole.top, 0),
        right: Math.min(whole.right, window.innerWidth),
        bottom: Math.min(whole.bottom, window.innerHeight),
      };
      if (
        near(box.left - 8, hole.left) &&
        near(box.top - 8, hole.top) &&
        near(box.right + 8, hole.right) &&
        near(box.bottom + 8, hole.bottom)
      )
        return { anchor: element.dataset.tour ?? "", text: element.innerText };
    }
    return null;
  });
}

/**
 * Whether the dialog has scrolled the anchor 16 px below its top (or as far as it goes) and the
 * tour's card lies inside the dialog's box.
 */
async function scrolledToWithCardInside(dialog: Locator, anchor: string): Promise<boolean> {
  return dialog.evaluate((box, name) => {
    const frame = box.getBoundingClientRect();
    const target = document.querySelector(`[data-tour="${name}"]`)?.getBoundingClientRect();
    const card = document
      .querySelector("[data-guided-tour] [role=dialog]")
      ?.getBoundingClientRect();
    if (!target || !card) return false;
    const scrolled =
      Math.abs(target.top - frame.top - 16) <= 2 ||
      box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
    const inside =
      card.top >= frame.top &&
      card.left >= frame.left &&
      card.bottom <= frame.bottom &&
      card.right <= frame.right;
    return scrolled && inside;
  }, anchor);
}

/** Where on the page a press lands, and whether the tour's card is what it meets. */
async function pressLandsOnCard(page: Page, x: number, y: number): Promise<boolean> {
  return page.evaluate(
    ([px, py]) => {
      const hit = document.elementFromPoint(px ?? 0, py ?? 0);
      return hit?.closest("[data-guided-tour] [role=dialog]") != null;
    },
    [x, y],
  );
}

describe("onboarding in the browser", () => {
  it("takes a new user from sign-up through every screen of the tour to /track", async () => {
    const { page } = suite.browser;
    const origin = suite.server.origin;
    await signUpThroughForm(page);
    // The rail stays away from onboarding.
    expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);
    await page.getByRole("list", { name: "Default areas" }).getByRole("listitem").first().waitFor();
    expect(
      await page.getByRole("switch", { name: "Use Life Areas" }).getAttribute("aria-checked"),
    ).toBe("true");
    await page.getByRole("button", { name: "Continue" }).click();
    await page.waitForURL(`${origin}/settings/areas?tour=onboarding&offset=0&total=10`);

    const counters: string[] = [];
    /** Moves on from the step, once its window stands on `anchor` (none for null). */
    const walk = async (title: string, forward: string, anchor: string | RegExp | null) => {
      const card = tourCard(page, title);
      counters.push(await counterOf(card));
      if (anchor === null) expect(await page.locator("[data-tour-spotlight]").count()).toBe(0);
      else {
        const exact = typeof anchor === "string" ? new RegExp(`^${anchor}$`) : anchor;
        await expect.poll(async () => (await spotlit(page))?.anchor).toMatch(exact);
      }
      await card.getByRole("button", { name: forward, exact: true }).click();
      await card.waitFor({ state: "detached" });
    };

    // Clicks beside the card reach nothing: the spotlit button opens no dialog.
    const areaCard = tourCard(page, "Area Card");
    await areaCard.waitFor();
    await page.getByRole("button", { name: "Add New Area" }).click({ force: true });
    await page.mouse.click(5, 5);
    expect(await page.getByRole("dialog", { name: "Add New Area" }).count()).toBe(0);
    expect(page.url()).toBe(`${origin}/settings/areas?tour=onboarding&offset=0&total=10`);

    await walk("Area Card", "Next", "area-card");
    await walk("Add More Areas", "Continue to Activities", "add-area-button");
    await page.waitForURL(`${origin}/settings/activities?tour=onboarding&offset=2&total=10`);
    await walk("What are Activities?", "Next", null);
    await walk("Activity List", "Next", "activity-item");
    await walk("Create Activities", "Continue", "add-activity-button");

    await page.waitForURL(`${origin}/track?tour=onboarding&offset=5&total=10`);
    const first = tourCard(page, "Track Your Time");
    const started = /start "(.+)" for you/.exec((await first.textContent()) ?? "")?.[1];
    expect(started).toBeTruthy();
    await expect.poll(() => trackedName(page)).toBe(started);
    await walk("Track Your Time", "Next", "activity-tile");
    const second = tourCard(page, "Switch Activities");
    const switched = /switch to "(.+)" —/.exec((await second.textContent()) ?? "")?.[1];
    expect(switched).toBeTruthy();
    expect(switched).not.toBe(started);
    // Its window stands on the tile of the activity it names.
    await expect.poll(async () => (await spotlit(page))?.text).toContain(switched);
    await expect.poll(() => trackedName(page), { timeout: 10_000 }).toBe(switched);
    await walk("Switch Activities", "Continue", /^activity-tile-\d+$/);

    await page.waitForURL(`${origin}/history?tour=onboarding&offset=7&total=10`);
    await walk("Your History", "Next", "timeline-area");
    await walk("Navigate History", "Continue", "date-navigation");
    await page.waitForURL(`${origin}/statistics?tour=onboarding&offset=9&total=10`);
    await walk("You're All Set!", "Go to Profile", null);

    await page.waitForURL(`${origin}/profile?tour=onboarding`);
    expect(await counterOf(tourCard(page, "Clear All Data"))).toBe("1 / 1");
    await expect.poll(async () => (await spotlit(page))?.anchor).toBe("clear-data");
    await tourCard(page, "Clear All Data").getByRole("button", { name: "Got it!" }).click();
    await page.waitForURL(`${origin}/track`);

    expect(counters).toEqual(Array.from({ length: 10 }, (_, at) => `${String(at + 1)} / 10`));
    expect(await page.locator("[data-guided-tour]").count()).toBe(0);
    expect((await profileOf(page)).onboarding_completed).toBe(true);
  });

  it("starts on the activities screen without areas, and Skip tour ends on /track", async () => {
    const { page } = suite.browser;
    const origin = suite.server.origin;
    await signUpThroughForm(page);
    await page.getByRole("switch", { name: "Use Life Areas" }).click();
    await page
      .getByText("You can still track activities — they just won't be grouped into categories.")
      .waitFor();
    await page.getByRole("button", { name: "Continue" }).click();
    await page.waitForURL(`${origin}/settings/activities?tour=onboarding&offset=0&total=8`);
    const card = tourCard(page, "What are Activities?");
    expect(await counterOf(card)).toBe("1 / 8");
    // Without areas there is no screen before this one.
    expect(await card.getByRole("button", { name: "Back" }).count()).toBe(0);

    await card.getByRole("button", { name: "Skip tour" }).click();
    await page.waitForURL(`${origin}/track`);
    const profile = await profileOf(page);
    expect(profile.onboarding_completed).toBe(true);
    expect(profile.use_areas).toBe(false);
  });

  it.each([
    ["/history?tour=onboarding&offset=7&total=10", "Your History"],
    ["/track?tour=onboarding&offset=5&total=10", "Track Your Time"],
  ])("skips from %s to /track", async (address, title) => {
    const { page } = suite.browser;
    const origin = suite.server.origin;
    await signUpThroughForm(page);
    await page.goto(`${origin}${address}`);
    await tourCard(page, title).getByRole("button", { name: "Skip tour" }).click();
    await page.waitForURL(`${origin}/track`);
    expect((await profileOf(page)).onboarding_completed).toBe(true);
  });

  it.each([
    [
      "/statistics?tour=onboarding&offset=9&total=10",
      "You're All Set!",
      "/history?tour=onboarding&offset=7&total=10&startFromEnd=1",
      "Navigate History",
      "9 / 10",
    ],
    [
      "/settings/activities?tour=onboarding&offset=2&total=10",
      "What are Activities?",
      "/settings/areas?tour=onboarding&offset=0&total=10&startFromEnd=1",
      "Add More Areas",
      "2 / 10",
    ],
  ])("goes back from %s to the previous screen's last step", async (...cases) => {
    const [address, title, previous, previousTitle, counter] = cases;
    const { page } = suite.browser;
    const origin = suite.server.origin;
    await signUpThroughForm(page);
    await page.goto(`${origin}${address}`);
    await tourCard(page, title).getByRole("button", { name: "Back" }).click();
    await page.waitForURL(`${origin}${previous}`);
    expect(await counterOf(tourCard(page, previousTitle))).toBe(counter);
  });

  it("starts the form tour on the first Add, filling in the example over the dialog", async () => {
    const { page } = suite.browser;
    const origin = suite.server.origin;
    // A small window: the dialog fills its height, and tall parts of the form outgrow it.
    await page.setViewportSize({ width: 1024, height: 700 });
    onTestFinished(() => page.setViewportSize({ width: 1280, height: 800 }));
    await signUpThroughForm(page);
    await page.getByRole("button", { name: "Skip" }).click();
    await page.waitForURL(`${origin}/track`);
    await page.goto(`${origin}/settings/activities`);
    await page.getByRole("button", { name: "Add New Activity" }).click();

    const editor = page.getByRole("dialog", { name: "Add New Activity" });
    const first = tourCard(page, "Icon & Name");
    expect(await counterOf(first)).toBe("1 / 9");
    await expect.poll(() => editor.getByLabel("Activity Name").inputValue()).toBe("Play Tennis");
    // The focus moving onto the card leaves a name already filled in: nothing to complain of.
    await first.getByRole("button", { name: "Next" }).evaluate((button) => {
      if (document.activeElement !== button) throw new Error("the card's button has no focus");
    });
    expect(await editor.getByText("Name is required").count()).toBe(0);
    // The card stands above the modal dialog, and a press beside it closes nothing.
    const box = await first.boundingBox();
    if (!box) throw new Error("the card is not drawn");
    expect(await pressLandsOnCard(page, box.x + box.width / 2, box.y + 10)).toBe(true);
    await page.mouse.click(5, 5);
    expect(await editor.count()).toBe(1);

    const steps = [
      ["Icon & Name", "icon-name-section"],
      ["Parent Activity", "parent-activity-section"],
      ["Area Assignments", "area-assignments-section"],
      ["Time Goals", "time-goal-section"],
      ["Minimum Goal", "goal-type"],
      ["Maximum Goal", "goal-type"],
      ["Exact Goal", "goal-type"],
      ["Period Strategy", "goal-period"],
    ] as const;
    for (const [at, [title, anchor]] of steps.entries()) {
      const card = tourCard(page, title);
      expect(await counterOf(card)).toBe(`${String(at + 1)} / 9`);
      // Once the dialog has scrolled the step's part to its top, the card stands inside the
      // dialog's box: it is drawn inside the dialog, and WebKit cuts off what lies beyond.
      await expect
        .poll(() => scrolledToWithCardInside(editor, anchor), { timeout: 5000 })
        .toBe(true);
      await card.getByRole("button", { name: "Next" }).click();
    }
    const last = tourCard(page, "Target Duration");
    expect(await counterOf(last)).toBe("9 / 9");
    await last.getByRole("button", { name: "Got it!" }).click();
    await last.waitFor({ state: "detached" });

    // The example stays in the form, the dialog stays open, and the tour is not shown again.
    expect(await editor.getByLabel("Activity Name").inputValue()).toBe("Play Tennis");
    expect(await editor.count()).toBe(1);
    await expect.poll(async () => (await profileOf(page)).activity_form_tour_completed).toBe(true);
  });
});
