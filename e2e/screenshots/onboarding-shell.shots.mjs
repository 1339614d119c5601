// Screenshots of onboarding in the desktop program under Xvfb: the welcome screen, every step of
// the tour as a new user walks it, and every step of the activity-form tour over the editor's
// dialog. Taken by scripts/shots (not part of the suites).
import { beforeAll } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { call, signIn } from "../support/account.mjs";
import { desktopProgram } from "./desktop.mjs";
import { FORM_TOUR_TITLES, ONBOARDING_START, ONBOARDING_TOUR_SHOTS } from "./screens.ts";

const desktop = desktopProgram();
const { run, open } = desktop;
let email = "";

beforeAll(async () => {
  email = await desktop.signInNewAccount("UTC", { onboarded: false });
});

/** The tour card's title, or null while none is shown. */
const cardTitle = () =>
  run(
    `return document.querySelector('[data-guided-tour] [role="dialog"] h2')?.textContent ?? null;`,
  );

/** Presses the button with this text inside `scope` (a selector). */
async function press(scope, text) {
  const { session } = desktop;
  const button = await waitFor(`the button "${text}"`, async () => {
    for (const candidate of await session.findAll(`${scope} button`)) {
      if ((await session.command("GET", `/element/${candidate}/text`)) === text) return candidate;
    }
    return null;
  });
  await session.click(button);
}

// Each picture once the page has come to rest, scrolling included.
const shoot = (file) => desktop.shoot(file, { settleScroll: true });

desktop.eachLook(
  "screenshots of onboarding in the desktop program",
  async ({ name }) => {
    // Every run meets the welcome screen and the whole tour afresh.
    await call(desktop.origin, "auth/profile/", {
      method: "PATCH",
      token: await signIn(desktop.origin, email),
      body: JSON.stringify({ onboarding_completed: false }),
    });
    // A fresh load: the session's user comes back not yet onboarded.
    await open("/signin");
    await open("/onboarding");
    await waitFor("the starting areas", () =>
      run(`return document.querySelectorAll('ul[aria-label="Default areas"] li').length > 0;`),
    );
    await shoot(name("welcome"));
    await press("main", "Continue");
    await waitFor(ONBOARDING_START, async () =>
      (await desktop.session.url()).endsWith(ONBOARDING_START),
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
    await waitFor("/track", async () => (await desktop.session.path()) === "/track");

    // The form tour is never finished here, so it shows again for every run.
    await open("/settings/activities");
    await press("main", "Add New Activity");
    for (const [at, title] of FORM_TOUR_TITLES.entries()) {
      await waitFor(`the card "${title}"`, async () => (await cardTitle()) === title);
      await shoot(name(`form-tour-${at + 1}`));
      if (at + 1 < FORM_TOUR_TITLES.length)
        await press('[data-guided-tour] [role="dialog"]', "Next");
    }
  },
  // Twenty-odd pictures, each once the page has come to rest: longer than the usual limit.
  { prefix: "onboarding-", timeout: 600_000 },
);
