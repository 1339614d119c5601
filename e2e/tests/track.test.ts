import type { Locator, Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { call, newEmail, signIn, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

interface ActivitySpec {
  name: string;
  goal?: {
    goalType: "minimum" | "maximum" | "exact";
    periodType: string;
    targetMinutes: number;
    customSchedule: null;
  };
}

/** A signed-up, onboarded account whose catalogue holds only `activities`, with no layout. */
async function trackerAccount(activities: ActivitySpec[]) {
  const { origin } = suite.server;
  const email = newEmail();
  const token = await signUp(origin, email);
  await call(origin, "auth/clear-all-data/", {
    method: "POST",
    token,
    body: JSON.stringify({ confirmation: "delete" }),
  });
  const ids = new Map<string, number>();
  for (const { name, goal = null } of activities) {
    const created = await call<{ id: number }>(origin, "activities/", {
      method: "POST",
      token,
      body: JSON.stringify({
        name,
        icon: null,
        icon_color: null,
        parent_id: null,
        trackable: true,
        assignments: [],
        goal,
      }),
    });
    ids.set(name, created.id);
  }
  return { email, ids };
}

const tile = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

/** The time a tile or row shows ("" when it shows none). */
function shownTime(element: Locator): Promise<string> {
  return element.evaluate((node) => {
    const id = node.getAttribute("aria-describedby");
    return (id && document.getElementById(id)?.textContent) || "";
  });
}

/** The seconds a clock text such as "1:05:03" or "5:03" stands for; -1 for no clock. */
function clockSeconds(text: string): number {
  if (!/^\d+(:\d\d){1,2}$/.test(text)) return -1;
  return text.split(":").reduce((sum, part) => sum * 60 + Number(part), 0);
}

const pressed = async (element: Locator) => (await element.getAttribute("aria-pressed")) === "true";

async function until(condition: () => Promise<boolean>, what: string, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** The tracking commands the page sends, as "start", "switch" or "stop". */
function watchCommands(page: Page): string[] {
  const sent: string[] = [];
  page.on("request", (request: Request) => {
    const match = /\/api\/time-tracking\/(start|switch|stop)\/$/.exec(request.url());
    if (match?.[1] && request.method() === "POST") sent.push(match[1]);
  });
  return sent;
}

const layoutSaved = (page: Page) =>
  page.waitForResponse(
    (response) => response.url().endsWith("/api/tile-positions/save/") && response.ok(),
  );

describe("the track screen in the browser", () => {
  it("starts a tile with a counting clock, switches with one request and stops", async () => {
    const { page } = suite.browser;
    const { email } = await trackerAccount([{ name: "Alpha" }, { name: "Beta" }]);
    await signInThroughForm(page, suite.server.origin, email);
    const alpha = tile(page, "Alpha");
    const beta = tile(page, "Beta");
    await alpha.waitFor();
    const sent = watchCommands(page);

    await alpha.click();
    await until(() => pressed(alpha), "Alpha to run");
    await until(async () => clockSeconds(await shownTime(alpha)) >= 2, "Alpha's clock to count");
    expect(sent).toEqual(["start"]);

    await beta.click();
    await until(async () => (await pressed(beta)) && !(await pressed(alpha)), "the switch");
    expect(sent).toEqual(["start", "switch"]);

    await beta.click();
    await until(async () => !(await pressed(beta)), "Beta to stop");
    expect(sent).toEqual(["start", "switch", "stop"]);
  });

  it("keeps a run of 5 s or more on screen until the new total comes, and drops a shorter one", async () => {
    const { email } = await trackerAccount([{ name: "Short" }, { name: "Long" }]);
    // A page of its own: its routes hold back the new totals, and go with it.
    const page = await suite.browser.context.newPage();
    try {
      // While held, the live channel's news and the catalogue's answers wait.
      let holding = false;
      let release = () => undefined as void;
      let released = Promise.resolve();
      const heldFrames: (string | Buffer)[] = [];
      let toPage: ((message: string | Buffer) => void) | null = null;
      const hold = () => {
        holding = true;
        released = new Promise<void>((resolve) => {
          release = resolve;
        });
      };
      const flush = () => {
        holding = false;
        for (const frame of heldFrames.splice(0)) toPage?.(frame);
        release();
      };
      await page.routeWebSocket(/\/ws\/time-tracking\//, (socket) => {
        const server = socket.connectToServer();
        toPage = (message) => {
          socket.send(message);
        };
        server.onMessage((message) => {
          if (holding) heldFrames.push(message);
          else socket.send(message);
        });
      });
      await page.route(/\/api\/activities\/$/, async (route) => {
        if (holding) await released;
        await route.continue();
      });

      await signInThroughForm(page, suite.server.origin, email);
      const short = tile(page, "Short");
      const long = tile(page, "Long");

      await short.click();
      await until(async () => clockSeconds(await shownTime(short)) >= 1, "a short run");
      hold();
      await short.click();
      await until(async () => !(await pressed(short)), "the short run to stop");
      expect(await shownTime(short)).toBe("");
      flush();
      await until(async () => clockSeconds(await shownTime(short)) >= 1, "the new total");

      await long.click();
      await until(async () => clockSeconds(await shownTime(long)) >= 6, "a long run");
      hold();
      await long.click();
      await until(async () => !(await pressed(long)), "the long run to stop");
      const kept = clockSeconds(await shownTime(long));
      expect(kept).toBeGreaterThanOrEqual(6);
      flush();
      await until(async () => clockSeconds(await shownTime(long)) >= kept, "the new total");
    } finally {
      await page.close();
    }
  });

  it("moves a tile to an empty cell and swaps two, keeps the layout and starts nothing", async () => {
    const { page } = suite.browser;
    const { email } = await trackerAccount([
      { name: "Alpha" },
      { name: "Beta" },
      { name: "Gamma" },
    ]);
    // The first visit gives the new activities their places and saves them once.
    const placed = layoutSaved(page);
    await signInThroughForm(page, suite.server.origin, email);
    await placed;
    const sent = watchCommands(page);

    const box = async (name: string) => {
      const found = await tile(page, name).boundingBox();
      if (!found) throw new Error(`${name} is not on screen`);
      return found;
    };
    const drag = async (from: { x: number; y: number }, to: { x: number; y: number }) => {
      const saved = layoutSaved(page);
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 12 });
      await page.mouse.up();
      return (await saved).request().postDataJSON() as {
        positions: { activityId: number; col: number; row: number }[];
      };
    };
    const centre = (rect: { x: number; y: number; width: number; height: number }) => ({
      x: rect.x + rect.width / 2,
      y: rect.y + rect.height / 2,
    });

    const [alpha, beta, gamma] = [await box("Alpha"), await box("Beta"), await box("Gamma")];
    const step = beta.x - alpha.x;
    const emptyCell = { x: centre(alpha).x + 5 * step, y: centre(alpha).y };
    const moved = await drag(centre(alpha), emptyCell);
    expect(moved.positions.map(({ col, row }) => [col, row])).toEqual([
      [5, 0],
      [1, 0],
      [2, 0],
    ]);

    const swapped = await drag(centre(beta), centre(gamma));
    expect(swapped.positions.map(({ col, row }) => [col, row])).toEqual([
      [5, 0],
      [2, 0],
      [1, 0],
    ]);

    await page.reload();
    await tile(page, "Alpha").waitFor();
    expect(Math.round((await box("Alpha")).x)).toBe(Math.round(alpha.x + 5 * step));
    expect(Math.round((await box("Beta")).x)).toBe(Math.round(gamma.x));
    expect(Math.round((await box("Gamma")).x)).toBe(Math.round(beta.x));
    expect(sent).toEqual([]);
    for (const name of ["Alpha", "Beta", "Gamma"])
      expect(await pressed(tile(page, name))).toBe(false);
  });

  it("shows a start made by another client as a running tile", async () => {
    const { page } = suite.browser;
    const { email, ids } = await trackerAccount([{ name: "Alpha" }, { name: "Beta" }]);
    const channelOpen = new Promise<void>((resolve) => {
      page.on("websocket", (socket) => {
        if (socket.url().includes("/ws/time-tracking/"))
          socket.once("framereceived", () => resolve());
      });
    });
    await signInThroughForm(page, suite.server.origin, email);
    await tile(page, "Beta").waitFor();
    await channelOpen;

    const otherDevice = await signIn(suite.server.origin, email);
    await call(suite.server.origin, "time-tracking/start/", {
      method: "POST",
      token: otherDevice,
      body: JSON.stringify({ activity_id: ids.get("Beta") }),
    });
    await until(() => pressed(tile(page, "Beta")), "Beta to run", 5_000);
  });

  it("keeps the view and the period across a reload, with the goal summed over the week", async () => {
    const { page } = suite.browser;
    const { email } = await trackerAccount([
      {
        name: "Focus",
        goal: {
          goalType: "minimum",
          periodType: "workday",
          targetMinutes: 60,
          customSchedule: null,
        },
      },
    ]);
    await signInThroughForm(page, suite.server.origin, email);
    await tile(page, "Focus").waitFor();

    await page.getByRole("button", { name: "Period: Day" }).click();
    await page.getByRole("menuitemradio", { name: "Week" }).click();
    await page.getByRole("button", { name: "View: Tiles" }).click();
    await page.getByRole("menuitemradio", { name: "Tree" }).click();

    await page.reload();
    await page.getByRole("button", { name: "Period: Week" }).waitFor();
    await page.getByRole("button", { name: "View: Tree" }).waitFor();
    // Five workdays of 60 minutes.
    await until(
      async () => (await shownTime(page.getByRole("button", { name: "Focus" }))).endsWith("/5h"),
      "the week's goal",
    );
  });

  it("pages through fullscreen with the keys, leaves it, and opens it from the address", async () => {
    const { page } = suite.browser;
    const { email } = await trackerAccount([{ name: "Alpha" }]);
    await signInThroughForm(page, suite.server.origin, email);
    await tile(page, "Alpha").waitFor();
    const fullscreenMark = () =>
      page.evaluate(() => document.documentElement.getAttribute("data-fullscreen"));
    const shownPage = async () =>
      (await page.getByRole("button", { name: "History page" }).getAttribute("aria-current")) ===
      "page"
        ? "history"
        : "activities";

    await page.getByRole("button", { name: "Fullscreen" }).click();
    await page.getByRole("button", { name: "Exit fullscreen" }).waitFor();
    expect(await fullscreenMark()).toBe("true");
    expect(await shownPage()).toBe("activities");
    expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);

    await page.keyboard.press("ArrowRight");
    await until(async () => (await shownPage()) === "history", "the history page");
    await page.getByRole("region", { name: "History" }).getByRole("heading").first().waitFor();
    await page.keyboard.press("ArrowLeft");
    await until(async () => (await shownPage()) === "activities", "the activity page");
    await page.keyboard.press("ArrowRight");
    await until(async () => (await shownPage()) === "history", "the history page again");

    await page.keyboard.press("Escape");
    await page.getByRole("heading", { name: "Track Activities" }).waitFor();
    expect(await fullscreenMark()).toBeNull();

    await page.goto(`${suite.server.origin}/track?fullscreen=history`);
    await page.waitForURL(`${suite.server.origin}/track`);
    await page.getByRole("button", { name: "Exit fullscreen" }).waitFor();
    expect(await shownPage()).toBe("history");
  });
});
