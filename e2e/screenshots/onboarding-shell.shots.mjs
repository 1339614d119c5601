// Screenshots of onboarding in the desktop program under Xvfb: the welcome screen, every step of
// the tour as a new user walks it, and every step of the activity-form tour over the editor's
// dialog, in both themes and both window sizes. Not part of the suites: run by hand, under the
// shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts onboarding-shell
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, call, newEmail, signIn, signUp } from "../support/api.ts";
import {
  FORM_TOUR_TITLES,
  ONBOARDING_START,
  ONBOARDING_TOUR_SHOTS,
  OUT_DIR,
  SIZES,
  THEMES,
  shotName,
} from "./screens.ts";

let profile;
let session;
let origin; // where the running program's backend listens
let email = "";

const run = (script, args = []) => session.execute(script, args);

async function open(path) {
  await session.navigate(`hourloom://app${path}`);
  await waitFor(
    path,
    async () => (await session.path()) + (await run("return location.search;")) === path,
  );
}

/** The tour card's title, or null while none is shown. */
const cardTitle = () =>
  run(
    `return document.querySelector('[data-guided-tour] [role="dialog"] h2')?.textContent ?? null;`,
  );

/** Presses the button with this text inside `scope` (a selector). */
async function press(scope, text) {
  const button = await waitFor(`the button "${text}"`, async () => {
    for (const candidate of await session.findAll(`${scope} button`)) {
      if ((await session.command("GET", `/element/${candidate}/text`)) === text) return candidate;
    }
    return null;
  });
  await session.click(button);
}

/**
 * Waits until the page has stopped scrolling (a dialog step scrolls its target into view a
 * moment after it shows, smoothly) and nothing is still moving in, then takes the picture.
 */
async function shoot(file) {
  await session.executeAsync(
    `const start = performance.now();
     let last = start;
     const scrolled = () => { last = performance.now(); };
     addEventListener("scroll", scrolled, true);
     while (performance.now() - start < 1200 || performance.now() - last < 500)
       await new Promise((later) => setTimeout(later, 50));
     removeEventListener("scroll", scrolled, true);
     await Promise.allSettled(document.getAnimations()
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
  profile = await makeProfile();
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  email = newEmail();
  await signUp(origin, email, "UTC", { onboarded: false });
  await open("/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  await waitFor("the signed-in screen", async () =>
    ["/track", "/onboarding"].includes(await session.path()),
  );
});

afterAll(() => session?.close());

describe("screenshots of onboarding in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      // Twenty-odd pictures, each once the page has come to rest: longer than the usual limit.
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, `onboarding-${screen}`);
        // Every run meets the welcome screen and the whole tour afresh.
        await call(origin, "auth/profile/", {
          method: "PATCH",
          token: await signIn(origin, email),
          body: JSON.stringify({ onboarding_completed: false }),
        });
        await session.setWindowRect({ width: size.width, height: size.height });
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        // A fresh load: the session's user comes back not yet onboarded.
        await open("/signin");
        await open("/onboarding");
        await waitFor("the starting areas", () =>
          run(`return document.querySelectorAll('ul[aria-label="Default areas"] li').length > 0;`),
        );
        await shoot(name("welcome"));
        await press("main", "Continue");
        await waitFor(ONBOARDING_START, async () =>
          (await session.url()).endsWith(ONBOARDING_START),
        );

        for (const step of ONBOARDING_TOUR_SHOTS) {
          await waitFor(`the card "${step.title}"`, async () => (await cardTitle()) === step.title);
          await shoot(name(step.shot));
          await press('[data-guided-tour] [role="dialog"]', step.forward);
          await waitFor(
            `the card "${step.title}" gone`,
            async () => (await cardTitle()) !== step.title,
          );
        }
        await waitFor("/track", async () => (await session.path()) === "/track");

        // The form tour is never finished here, so it shows again for every run.
        await open("/settings/activities");
        await press("main", "Add New Activity");
        for (const [at, title] of FORM_TOUR_TITLES.entries()) {
          await waitFor(`the card "${title}"`, async () => (await cardTitle()) === title);
          await shoot(name(`form-tour-${at + 1}`));
          if (at + 1 < FORM_TOUR_TITLES.length)
            await press('[data-guided-tour] [role="dialog"]', "Next");
        }
      }, 600_000);
    }
  }
});
