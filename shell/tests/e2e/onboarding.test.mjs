// Onboarding inside the desktop program (WebKit): the welcome screen's Continue, then the
// tour's first three steps across the areas and activities screens, with the page behind the
// card out of the pointer's reach.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { signedInProgram } from "./account.mjs";
import { waitFor } from "./harness.mjs";

let session;

/** The tour card's title and counter, or null while none is shown. */
const shownCard = () =>
  session.execute(`
    const card = document.querySelector('[data-guided-tour] [role="dialog"]');
    if (!card) return null;
    return [card.querySelector("h2").textContent, /\\d+ \\/ \\d+/.exec(card.textContent)?.[0]];`);

async function cardShows(title, counter) {
  await waitFor(`the card "${title}"`, async () => {
    const card = await shownCard();
    return card?.[0] === title && card?.[1] === counter;
  });
}

/** Presses the card's button with this text. */
async function press(text) {
  const buttons = await session.findAll('[data-guided-tour] [role="dialog"] button');
  for (const button of buttons) {
    const label = await session.command("GET", `/element/${button}/text`);
    if (label === text) return session.click(button);
  }
  throw new Error(`no button "${text}" on the card`);
}

before(async () => {
  ({ session } = await signedInProgram("onboarding", { onboarded: false }));
});

after(() => session?.close());

test("Continue leads into the tour, whose first three steps walk two screens", async () => {
  await session.navigate("hourloom://app/onboarding");
  await waitFor("the starting areas", () =>
    session.execute(
      `return document.querySelectorAll('ul[aria-label="Default areas"] li').length > 0;`,
    ),
  );
  const areasSwitch = await session.find('button[role="switch"]');
  assert.equal(
    await session.command("GET", `/element/${areasSwitch}/attribute/aria-checked`),
    "true",
  );
  const buttons = await session.findAll("main button");
  const labels = await Promise.all(
    buttons.map((button) => session.command("GET", `/element/${button}/text`)),
  );
  await session.click(buttons[labels.indexOf("Continue")]);

  await waitFor("the areas screen", async () =>
    (await session.url()).endsWith("/settings/areas?tour=onboarding&offset=0&total=10"),
  );
  await cardShows("Area Card", "1 / 10");

  // The spotlit button is behind the tour's layer: a press there reaches the tour, not it.
  const covered = await session.execute(`
    const button = document.querySelector('[data-tour="add-area-button"]');
    const box = button.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== button && hit.closest("[data-guided-tour]") !== null;`);
  assert.equal(covered, true);

  await press("Next");
  await cardShows("Add More Areas", "2 / 10");
  await press("Continue to Activities");
  await waitFor("the activities screen", async () =>
    (await session.url()).endsWith("/settings/activities?tour=onboarding&offset=2&total=10"),
  );
  await cardShows("What are Activities?", "3 / 10");
});
