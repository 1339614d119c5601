// Screenshots of statistics and the daily view in the desktop program under Xvfb. Run by hand,
// under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts shell-insight
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, newEmail, signUp } from "../support/api.ts";
import { OUT_DIR, PROFILE_ZONE, SIZES, THEMES, shotName } from "./screens.ts";

let profile;
let session;

const run = (script, args = []) => session.execute(script, args);

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  profile = await makeProfile({ LANG: "C.UTF-8", LC_ALL: "C.UTF-8", TZ: PROFILE_ZONE });
  delete profile.env.LANGUAGE;
  session = await Session.start(profile);
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  const email = newEmail();
  await signUp(await session.backendOrigin(), email, PROFILE_ZONE);
  await session.navigate("hourloom://app/signin");
  const field = await waitFor("the form", () => session.find("input[autocomplete=email]"));
  await session.type(field, email);
  await session.type(await session.find("input[autocomplete=current-password]"), PASSWORD);
  await session.click(await session.find("button[type=submit]"));
  await waitFor("/track", async () => (await session.path()) === "/track", 20000);
  // Stills want the charts' end state, not their drawing in.
  await run("localStorage.setItem('reduced-animations', 'true');");
});

afterAll(() => session?.close());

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

const hasText = (text) => run("return document.body.innerText.includes(arguments[0]);", [text]);

describe("statistics and period view screenshots in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, screen);
        await session.setWindowRect({ width: size.width, height: size.height });
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);

        await session.navigate("hourloom://app/statistics");
        await waitFor("the period bar", () => session.find("button[aria-label='Previous day']"));
        // Yesterday is a whole sample day.
        await session.click(await session.find("button[aria-label='Previous day']"));
        await waitFor("the ring", () =>
          run("return document.querySelectorAll('path.recharts-sector').length > 2;"),
        );
        await waitFor("the list", () => hasText("Total Tracked"));
        await shoot(name("statistics-ring"));

        await session.navigate("hourloom://app/daily");
        await waitFor("the pie", () =>
          run("return document.querySelector('path.recharts-sector') !== null;"),
        );
        await waitFor("the rows", () => hasText("activities scheduled"));
        await shoot(name("daily"));
      });
    }
  }
});
