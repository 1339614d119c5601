import type { WebSocket } from "playwright-core";
import { describe, expect, it } from "vitest";
import { call, newEmail, signIn, signUp } from "../support/account.mjs";
import type { Browser } from "../support/browser";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

/** Starts tracking an activity of the account, making one when the catalogue has none. */
async function startTrackingSomething(origin: string, token: string): Promise<void> {
  const activities = await call<{ id: number; trackable: boolean }[]>(origin, "activities/", {
    token,
  });
  const activity =
    activities.find((candidate) => candidate.trackable) ??
    (await call<{ id: number }>(origin, "activities/", {
      method: "POST",
      token,
      body: JSON.stringify({ name: "Reading", trackable: true }),
    }));
  await call(origin, "time-tracking/start/", {
    method: "POST",
    token,
    body: JSON.stringify({ activity_id: activity.id }),
  });
}

interface Attempt {
  at: number;
  socket: WebSocket;
  /** Resolves when the server's first frame arrives: the connection works. */
  answered: Promise<void>;
}

/** Records every live-channel socket the page opens, with the time it was opened. */
function watchLiveChannel(browser: Browser): Attempt[] {
  const attempts: Attempt[] = [];
  browser.page.on("websocket", (socket) => {
    if (!socket.url().includes("/ws/time-tracking/")) return;
    const answered = new Promise<void>((resolve) => {
      socket.once("framereceived", () => {
        resolve();
      });
    });
    attempts.push({ at: Date.now(), socket, answered });
  });
  return attempts;
}

async function waitFor(condition: () => boolean, timeoutMs: number, what: string) {
  const end = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const trackingDot = () => suite.browser.page.getByRole("status", { name: "Tracking in progress" });

describe("the live channel in the browser", () => {
  it("lights the rail's red dot within a second of a start made by another client", async () => {
    const attempts = watchLiveChannel(suite.browser);
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await signInThroughForm(suite.browser.page, suite.server.origin, email);
    await waitFor(() => attempts.length > 0, 10_000, "the live channel");
    await attempts[0]?.answered;
    expect(await trackingDot().count()).toBe(0);

    const otherDevice = await signIn(suite.server.origin, email);
    await startTrackingSomething(suite.server.origin, otherDevice);
    await trackingDot().waitFor({ timeout: 1_000 });
  });

  it("reconnects after the server dies, waiting 2, 4 and 8 seconds between attempts", async () => {
    const { page } = suite.browser;
    const attempts = watchLiveChannel(suite.browser);
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await signInThroughForm(page, suite.server.origin, email);
    await waitFor(() => attempts.length === 1, 10_000, "the live channel");
    await attempts[0]?.answered;

    await suite.server.kill();
    const killedAt = Date.now();
    // Two attempts fail while the server is down (after 2 s, then 4 s more).
    await waitFor(() => attempts.length === 3, 10_000, "two failed attempts");
    await suite.server.restart();
    // The third retry comes 8 s after the second and finds the server back.
    await waitFor(() => attempts.length === 4, 12_000, "the third retry");
    const reconnected = attempts[3];
    await reconnected?.answered;

    const times = [killedAt, ...attempts.slice(1).map((attempt) => attempt.at)];
    const waits = times.slice(1).map((at, i) => at - (times[i] ?? at));
    const expected = [2_000, 4_000, 8_000];
    const offBy = waits.map((wait, i) => Math.abs(wait - (expected[i] ?? 0)));
    expect(
      offBy.every((off) => off < 750),
      `waits were ${waits.join(", ")} ms`,
    ).toBe(true);

    // The restored channel carries events again.
    const otherDevice = await signIn(suite.server.origin, email);
    await startTrackingSomething(suite.server.origin, otherDevice);
    await trackingDot().waitFor({ timeout: 1_000 });
  });
});
