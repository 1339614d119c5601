// Screenshots of the activities screen and the activity editor in the desktop program under
// Xvfb. Not part of the test suites: run by hand, under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts activities-shell
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, newEmail, signIn, signUp } from "../support/api.ts";
import { OUT_DIR, SIZES, THEMES, shotName } from "./screens.ts";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

let profile;
let session;
// Where the running program's backend listens, as it published it.
let origin = "";
let email = "";

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  profile = await makeProfile({ LANG: "C.UTF-8", LC_ALL: "C.UTF-8" });
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  email = newEmail();
  await signUp(origin, email);
  const token = await signIn(origin, email);
  await fetch(`${origin}/api/auth/profile/`, {
    method: "PATCH",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ activity_form_tour_completed: true }),
  });
});

afterAll(() => session?.close());

const run = (script, args = []) => session.execute(script, args);

async function open(path) {
  await session.navigate(`hourloom://app${path}`);
  await waitFor(path, async () => (await session.path()) === path);
}

async function element(css) {
  await waitFor(css, () => run("return document.querySelector(arguments[0]) !== null;", [css]));
  return session.find(css);
}

/** The first element under `css` whose text is `text`. */
async function byText(css, text) {
  const found = await waitFor(`"${text}"`, () =>
    run(
      `return [...document.querySelectorAll(arguments[0])]
         .find((element) => element.textContent.trim() === arguments[1]) ?? null;`,
      [css, text],
    ),
  );
  return found[ELEMENT];
}

/**
 * Clicks an element after bringing it to the middle of its scroller: the driver's own scrolling
 * leaves it at the very edge, under the editor's held footer.
 */
async function click(id) {
  await run(`arguments[0].scrollIntoView({ block: "center" });`, [{ [ELEMENT]: id }]);
  await session.click(id);
}

async function shoot(file) {
  await session.executeAsync(
    `await Promise.all(document.getAnimations()
       .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
       .map((animation) => animation.finished));
     await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));`,
  );
  await sleep(500);
  const png = await session.command("GET", "/screenshot");
  await writeFile(join(OUT_DIR, file), Buffer.from(png, "base64"));
}

describe("activities screenshots in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, screen);
        await session.setWindowRect({ width: size.width, height: size.height });
        await open("/signin");
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        await open("/signin");
        await session.type(await element("input[autocomplete=email]"), email);
        await session.type(await element("input[autocomplete=current-password]"), PASSWORD);
        await session.click(await element("button[type=submit]"));
        await waitFor("/track", async () => (await session.path()) === "/track", 20000);

        await open("/settings/activities");
        await element('[data-tour="activity-tree"]');
        await shoot(name("activities"));

        await session.click(await element('[data-tour="add-activity-button"]'));
        await element('[role="dialog"] input[placeholder="e.g., Play Tennis"]');
        await session.click(await byText('[role="dialog"] button', "Add Area"));
        await session.click(await byText('[role="dialog"] button', "Add Area"));
        await session.click(await element('[role="dialog"] button[aria-label="Time Goal"]'));
        await session.click(await byText('[role="radio"]', "Weekly"));
        await click(await element('button[role="checkbox"][id$="-monday"]'));
        await click(await element('button[role="checkbox"][id$="-friday"]'));
        await run(
          `document.querySelector('[data-tour="goal-period"]').scrollIntoView({ block: "start" });`,
        );
        await shoot(name("editor-goal-weekly"));

        await open("/track");
        await session.click(await element("button[aria-label='Sign Out']"));
        await waitFor("/signin", async () => (await session.path()) === "/signin");
      });
    }
  }
});
