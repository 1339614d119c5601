// Screenshots of the profile in the desktop program under Xvfb: the page's top and its end with
// the delete-account card open. Run by hand, under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts shell-profile
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, newEmail, signUp } from "../support/api.ts";
import { OUT_DIR, PROFILE_ZONE, SIZES, THEMES, shotName } from "./screens.ts";

let profile;
let session;
// Where the running program's backend listens, as it published it.
let origin = "";

const run = (script, args = []) => session.execute(script, args);
const reference = (element) => ({ "element-6066-11e4-a52e-4f735466cecf": element });

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  profile = await makeProfile({ LANG: "C.UTF-8", LC_ALL: "C.UTF-8", TZ: PROFILE_ZONE });
  delete profile.env.LANGUAGE;
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  const email = newEmail();
  await signUp(origin, email, PROFILE_ZONE);
  await session.navigate("hourloom://app/signin");
  const field = await waitFor("the form", () => session.find("input[autocomplete=email]"));
  await session.type(field, email);
  await session.type(await session.find("input[autocomplete=current-password]"), PASSWORD);
  await session.click(await session.find("button[type=submit]"));
  await waitFor("/track", async () => (await session.path()) === "/track", 20000);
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

describe("profile screenshots in the desktop program", () => {
  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, `profile-${screen}`);
        await session.setWindowRect({ width: size.width, height: size.height });
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        await session.navigate("hourloom://app/profile");
        await waitFor("the profile", () =>
          run("return document.querySelector('main')?.innerText.includes('Email address');"),
        );
        await shoot(name("page"));

        const row = await waitFor("the delete account row", () =>
          run(`return [...document.querySelectorAll("main button[aria-expanded]")]
            .find((button) => button.textContent.startsWith("Delete account")) ?? null;`),
        );
        await session.click(Object.values(row)[0]);
        const confirm = await waitFor("the confirmation field", () =>
          session.find(`input[placeholder='Type "delete" to confirm']`),
        );
        await session.type(confirm, "Delete");
        await run("arguments[0].scrollIntoView({ block: 'end' });", [
          reference(await session.find("main > div > button:last-child")),
        ]);
        await shoot(name("delete-account"));
      });
    }
  }
});
