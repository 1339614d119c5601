// Screenshots of the activities screen and the activity editor in the desktop program under
// Xvfb. Taken by scripts/shots (not part of the suites).
import { beforeAll } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { call, newEmail, signUp } from "../support/account.mjs";
import { ELEMENT, PLAIN_LANGUAGE, desktopProgram } from "./desktop.mjs";

const desktop = desktopProgram(PLAIN_LANGUAGE);
const { run, open, element, shoot } = desktop;
let email = "";

beforeAll(async () => {
  email = newEmail();
  await call(desktop.origin, "auth/profile/", {
    method: "PATCH",
    token: await signUp(desktop.origin, email),
    body: JSON.stringify({ activity_form_tour_completed: true }),
  });
});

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
  await desktop.session.click(id);
}

desktop.eachLook("activities screenshots in the desktop program", async ({ name }) => {
  const { session } = desktop;
  await desktop.signIn({ email });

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

  await desktop.signOut();
});
