// The areas screen inside the desktop program (WebKit): add an area, then move a card with
// the keyboard and find the order kept over a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { call } from "../../../e2e/support/account.mjs";
import { signedInProgram } from "./account.mjs";
import { waitFor } from "./harness.mjs";

const KEY = { space: "\uE00D", left: "\uE012" };

let session;
let origin;
let token;

const api = (path, init) => call(origin, path, { ...init, token });

// The areas' names in the order the cards stand.
const cardOrder = () =>
  session.execute(`
    return [...document.querySelectorAll('[data-tour="area-card"] button[aria-label^="Edit "]')]
      .map((button) => button.getAttribute("aria-label").slice("Edit ".length));`);

const shown = (css) =>
  session.execute(`return document.querySelector(${JSON.stringify(css)}) !== null;`);

before(async () => {
  ({
    session,
    origin,
    account: { token },
  } = await signedInProgram("areas"));
});

after(() => session?.close());

test("the areas screen adds an area and keeps a keyboard move over a reload", async () => {
  await session.navigate("hourloom://app/settings/areas");
  const add = await waitFor("the add button", () => session.find('[data-tour="add-area-button"]'));
  const [first, second, third, ...rest] = await cardOrder();
  assert.ok(third, "the sample data gives at least three areas");

  await session.click(add);
  const name = await waitFor("the editor", () => session.find('[role="dialog"] input'));
  await session.type(name, "Reading");
  await session.click(await session.find('[role="dialog"] button[type="submit"]'));
  await waitFor("the notice", () =>
    session.execute(
      `return [...document.querySelectorAll('[role="alert"]')].some((n) => n.textContent === "Area created");`,
    ),
  );
  assert.equal(await shown('[role="dialog"]'), false);
  assert.equal((await cardOrder()).at(-1), "Reading");

  // Pick the third card up, two places to the left, drop it: each key waits for what
  // assistive technology hears, as a person waits to see the move.
  const handle = await session.find(`button[aria-label="Reorder ${third}"]`);
  const places = 4 + rest.length;
  const steps = [
    [KEY.space, `Picked up ${third}, in place 3 of ${places}.`],
    [KEY.left, `${third} is over place 2 of ${places}.`],
    [KEY.left, `${third} is over place 1 of ${places}.`],
    [KEY.space, `${third} dropped in place 1 of ${places}.`],
  ];
  for (const [key, said] of steps) {
    await session.type(handle, key);
    await waitFor(`"${said}"`, () =>
      session.execute(
        `return document.querySelector('[id^="DndLiveRegion"]')?.textContent === ${JSON.stringify(said)};`,
      ),
    );
  }
  const moved = [third, first, second, ...rest, "Reading"];
  assert.deepEqual(await cardOrder(), moved);
  await waitFor("the stored order", async () => {
    const stored = await api("areas/");
    return JSON.stringify(stored.map((area) => area.name)) === JSON.stringify(moved);
  });

  // The old document is marked: its cards must not pass for the new one's.
  await session.execute("window.beforeReload = true; location.reload();");
  await waitFor(
    "the cards after the reload",
    async () =>
      !(await session.execute("return window.beforeReload === true;")) &&
      (await cardOrder()).length === moved.length,
  );
  assert.deepEqual(await cardOrder(), moved);
});
