// Screenshots of the history in the desktop program under Xvfb: the day timeline with a running
// entry and the month list, in both themes and both window sizes. Not part of the suites: run
// by hand, under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts history-shell
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, newEmail, signUp } from "../support/api.ts";
import { timelineApi } from "../support/timeline.ts";
import { OUT_DIR, PROFILE_ZONE, SIZES, THEMES, shotName } from "./screens.ts";

const MINUTE = 60_000;

let profile;
let session;
// Where the running program's backend listens, as it published it.
let origin = "";

const run = (script, args = []) => session.execute(script, args);

async function open(path) {
  await session.navigate(`hourloom://app${path}`);
  await waitFor(
    path,
    async () => (await session.path()) + (await run("return location.search;")) === path,
  );
}

async function waitForText(text) {
  await waitFor(`"${text}"`, () =>
    run("return document.body.innerText.includes(arguments[0]);", [text]),
  );
}

/** Waits until nothing on the page is still moving in, then takes the picture. */
async function shoot(file) {
  await session.executeAsync(
    `await Promise.all(document.getAnimations()
       .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
       .map((animation) => animation.finished));
     await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));`,
  );
  // The web view's snapshot lags the page's own frames a little after a navigation or a resize.
  await sleep(500);
  const png = await session.command("GET", "/screenshot");
  await writeFile(join(OUT_DIR, file), Buffer.from(png, "base64"));
}

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  profile = await makeProfile({ TZ: PROFILE_ZONE });
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  const email = newEmail();
  const token = await signUp(origin, email, PROFILE_ZONE);
  const api = timelineApi(origin, token);
  const now = Date.now();
  const at = (minutesAgo) => new Date(now - minutesAgo * MINUTE);
  await api.clearSince(at(400));
  const [first, second, third] = await api.trackable();
  await api.create(third.id, at(250), at(160));
  await api.create(second.id, at(140), at(75));
  await api.create(first.id, at(75), at(25));
  await api.start(second.id);

  await open("/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  await waitFor("/track", async () => (await session.path()) === "/track", 20000);
});

afterAll(() => session?.close());

describe("screenshots of the history in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, screen);
        await session.setWindowRect({ width: size.width, height: size.height });
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        // The month shown before is the stored mode: ask for the day.
        await open("/history?mode=day");
        await waitForText("Drag to adjust");
        await shoot(name("history-day"));
        await open("/history?mode=month");
        await waitForText("Month Total");
        await waitFor("the month's days", () =>
          run("return !document.body.innerText.includes('Loading...');"),
        );
        await shoot(name("history-month"));
      });
    }
  }
});
