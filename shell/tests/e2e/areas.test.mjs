// The areas screen inside the desktop program (WebKit): add an area, then move a card with
// the keyboard and find the order kept over a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { Session, makeProfile, waitFor } from "./harness.mjs";

const PASSWORD = "correct horse battery";
const KEY = { space: "\uE00D", left: "\uE012" };

let profile;
let session;
let token;

async function api(path, init = {}) {
  const response = await fetch(`${profile.origin}/api/${path}`, {
    ...init,
    headers: {
      "Content-Type": "application/json",
      ...(token && { Authorization: `Bearer ${token}` }),
    },
  });
  const answer = await response.json();
  assert.ok(response.ok, `${path} answered ${response.status}: ${JSON.stringify(answer)}`);
  return answer;
}

// The areas' names in the order the cards stand.
const cardOrder = () =>
  session.execute(`
    return [...document.querySelectorAll('[data-tour="area-card"] button[aria-label^="Edit "]')]
      .map((button) => button.getAttribute("aria-label").slice("Edit ".length));`);

const shown = (css) =>
  session.execute(`return document.querySelector(${JSON.stringify(css)}) !== null;`);

before(async () => {
  profile = await makeProfile();
  session = await Session.start(profile);
  await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
  const email = `areas-${Date.now()}@example.com`;
  ({
    tokens: { access: token },
  } = await api("auth/signup/", {
    method: "POST",
    body: JSON.stringify({
      email,
      password: PASSWORD,
      password_confirm: PASSWORD,
      turnstile_token: "e2e",
      timezone: "UTC",
    }),
  }));
  // Onboarding done, so that signing in leads to the track screen.
  await api("auth/complete-onboarding/", {
    method: "POST",
    body: JSON.stringify({ use_areas: true }),
  });

  await session.navigate("hourloom://app/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  await waitFor("/track", async () => (await session.path()) === "/track", 20000);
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

  await session.execute("location.reload();");
  await waitFor(
    "the cards after the reload",
    async () => (await cardOrder()).length === moved.length,
  );
  assert.deepEqual(await cardOrder(), moved);
});
