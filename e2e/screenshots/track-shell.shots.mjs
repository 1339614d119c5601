// Screenshots of the track screen in the desktop program under Xvfb: each view with a running
// tile and goals in each status colour, and fullscreen's two pages, in both themes and both
// window sizes.
// Not part of the suites: run by hand, under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts track-shell
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD } from "../support/api.ts";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens.ts";
import { prepareTrackAccount, zoneWithRoom } from "./trackAccount.ts";

const ESCAPE = "\uE00C";
const ARROW_RIGHT = "\uE014";
// The tiles come last: fullscreen is taken from them.
const VIEWS = [
  ["tree", "Tree"],
  ["areas", "By Area"],
  ["alphabetical", "A-Z"],
  ["tiles", "Tiles"],
];

const zone = zoneWithRoom();
let session;

const run = (script, args = []) => session.execute(script, args);

const present = (css) => run("return document.querySelector(arguments[0]) !== null;", [css]);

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

async function pressKey(value) {
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value },
          { type: "keyUp", value },
        ],
      },
    ],
  });
}

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  const profile = await makeProfile({ TZ: zone });
  session = await Session.start(profile);
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  const email = await prepareTrackAccount(await session.backendOrigin(), zone);

  await session.navigate("hourloom://app/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  await waitFor("/track", async () => (await session.path()) === "/track", 20000);
});

afterAll(() => session?.close());

describe("screenshots of the track screen in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, `track-${screen}`);
        await session.setWindowRect({ width: size.width, height: size.height });
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        for (const [view, label] of VIEWS) {
          await run("localStorage.setItem('activities-view-mode', arguments[0]);", [view]);
          await session.navigate("hourloom://app/track");
          await waitFor(label, () => present(`button[aria-label="View: ${label}"]`));
          await waitFor("the running activity", () => present('button[aria-pressed="true"]'));
          // Two ticks, so that the running clock has moved.
          await sleep(2100);
          await shoot(name(view));
        }

        await session.click(await session.find('button[aria-label="Fullscreen"]'));
        await waitFor("full screen", () =>
          run("return innerWidth === screen.width && innerHeight === screen.height;"),
        );
        await shoot(name("fullscreen"));
        await pressKey(ARROW_RIGHT);
        await waitFor("the history page", () =>
          present('button[aria-label="History page"][aria-current="page"]'),
        );
        await waitFor("the day's timeline", () =>
          run("return document.body.innerText.includes('Drag to adjust');"),
        );
        await shoot(name("fullscreen-history"));
        await pressKey(ESCAPE);
        await waitFor("the window again", () =>
          run("return document.documentElement.getAttribute('data-fullscreen') === null;"),
        );
      });
    }
  }
});
