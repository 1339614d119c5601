// Screenshots of the first screens in the desktop program under Xvfb, the program started with
// LANG=C.UTF-8. Not part of the test suites: run by hand, under the shell suite's lock, e.g.
//   flock /tmp/hourloom-shell-e2e.lock env HOURLOOM_SHELL_BINARY=$PWD/build/shell/hourloom \
//     shell/tests/e2e/desktop-session.sh \
//     e2e/node_modules/.bin/vitest run --config e2e/screenshots/vitest.config.ts shell
// The pictures land in $HOURLOOM_SHOTS_DIR.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Session, makeProfile, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, call, newEmail, signIn, signUp } from "../support/api.ts";
import { COMPUTER_ZONE, OUT_DIR, PROFILE_ZONE, SIZES, THEMES, shotName } from "./screens.ts";

let profile;
let session;
// Where the running program's backend listens, as it published it.
let origin = "";
let email = "";

beforeAll(async () => {
  await mkdir(OUT_DIR, { recursive: true });
  profile = await makeProfile({ LANG: "C.UTF-8", LC_ALL: "C.UTF-8", TZ: COMPUTER_ZONE });
  delete profile.env.LANGUAGE;
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  email = newEmail();
  await signUp(origin, email, PROFILE_ZONE);
});

afterAll(() => session?.close());

const run = (script, args = []) => session.execute(script, args);

async function open(path) {
  await session.navigate(`hourloom://app${path}`);
  await waitFor(path, async () => (await session.path()) === path);
}

async function waitForText(text) {
  await waitFor(`"${text}"`, () =>
    run("return document.body.innerText.includes(arguments[0]);", [text]),
  );
}

/** The element, once the page has drawn it. */
async function element(css) {
  await waitFor(css, () => run("return document.querySelector(arguments[0]) !== null;", [css]));
  return session.find(css);
}

async function type(css, text) {
  const field = await element(css);
  await run("arguments[0].value = ''; arguments[0].focus();", [
    { "element-6066-11e4-a52e-4f735466cecf": field },
  ]);
  await session.type(field, text);
}

const submit = async () => session.click(await element("button[type=submit]"));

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

describe("screenshots in the desktop program", () => {
  it("reports the language the system gives it", async () => {
    console.log("navigator.language:", await run("return navigator.language;"));
  });

  for (const theme of THEMES) {
    for (const size of SIZES) {
      it(`${theme} at ${size.width}x${size.height}`, async () => {
        const name = (screen) => shotName("shell", theme, size, screen);
        await session.setWindowRect({ width: size.width, height: size.height });
        await open("/signin");
        await run("localStorage.setItem('theme', arguments[0]);", [theme]);
        await open("/signin");
        await waitForText("Welcome back to hourloom");
        await run("document.querySelector('input[autocomplete=email]').focus();");
        await shoot(name("signin"));

        await type("input[autocomplete=email]", email);
        await type("input[autocomplete=current-password]", "not the password");
        await submit();
        await waitFor("the banner", () =>
          run("return document.querySelector('[role=alert]') !== null;"),
        );
        await run("document.querySelector('input[autocomplete=current-password]').focus();");
        await shoot(name("signin-error"));

        await open("/verify-email");
        await waitForText("Verifying Email...");
        await shoot(name("verify-email-waiting"));
        await open("/verify-email/not-a-token");
        await waitForText("Verification Failed");
        await shoot(name("verify-email-failed"));

        await open("/signin");
        await type("input[autocomplete=email]", email);
        await type("input[autocomplete=current-password]", PASSWORD);
        await submit();
        await waitForText("Timezone mismatch detected.");
        // The offsets are there although the system's language is one Intl refuses.
        expect(await run("return document.body.innerText;")).toMatch(
          /New York \(GMT-[45]\).*Berlin \(GMT\+[12]\)/,
        );
        await shoot(name("track-timezone-banner"));

        // The welcome screen and the tour are for accounts not yet through onboarding.
        const token = await signIn(origin, email);
        const onboarded = (done) =>
          call(origin, "auth/profile/", {
            method: "PATCH",
            token,
            body: JSON.stringify({ onboarding_completed: done }),
          });
        await onboarded(false);
        await open("/onboarding");
        await waitForText("Use Life Areas");
        await shoot(name("onboarding"));
        await session.navigate("hourloom://app/settings/areas?tour=onboarding&offset=0&total=10");
        await waitFor("the tour's card", () =>
          run("return document.querySelector('[data-guided-tour] [role=dialog]') !== null;"),
        );
        await shoot(name("onboarding-tour-area-card"));
        await onboarded(true);

        await open("/track");
        await session.click(await element("button[aria-label='Sign Out']"));
        await waitFor("/signin", async () => (await session.path()) === "/signin");
      });
    }
  }
});
