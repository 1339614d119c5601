// The activity editor inside the desktop program (WebKit): a new activity with an area split
// typed into its percentage field and a weekly goal, saved and found in the backend.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { call, newAccount } from "../../../e2e/support/account.mjs";
import { signInThroughForm } from "./account.mjs";
import { freshProgram, waitFor } from "./harness.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const BACKSPACE = "\uE003";

let origin; // where the running program's backend listens
let session;
let token;

const api = (path, init) => call(origin, path, { ...init, token });

// The first element under `css` whose text is `text`, for the driver to click or type into.
async function byText(css, text) {
  const found = await session.execute(
    `return [...document.querySelectorAll(arguments[0])]
       .find((element) => element.textContent.trim() === arguments[1]) ?? null;`,
    [css, text],
  );
  return found?.[ELEMENT] ?? null;
}

const valueOf = (css) =>
  session.execute(`return document.querySelector(arguments[0])?.value ?? null;`, [css]);

before(async () => {
  ({ session, origin } = await freshProgram());
  const account = await newAccount(origin, { prefix: "activities", onboarded: false });
  token = account.token;
  // The editor's first-time tour is not what this test is about.
  await api("auth/profile/", {
    method: "PATCH",
    body: JSON.stringify({ activity_form_tour_completed: true }),
  });

  await signInThroughForm(session, account);
});

after(() => session?.close());

test("the activity editor saves a new activity with a typed split and a weekly goal", async () => {
  await session.navigate("hourloom://app/settings/activities");
  await session.click(
    await waitFor("the add button", () => session.find('[data-tour="add-activity-button"]')),
  );
  const name = await waitFor("the editor", () =>
    session.find('[role="dialog"] input[placeholder="e.g., Play Tennis"]'),
  );
  await session.type(name, "Violin practice");

  const addArea = await byText('[role="dialog"] button', "Add Area");
  await session.click(addArea);
  await session.click(addArea);
  const first = '[role="dialog"] input[aria-label="Area 1 percentage"]';
  const second = '[role="dialog"] input[aria-label="Area 2 percentage"]';
  await waitFor("an even split", async () => (await valueOf(second)) === "50");
  // Emptied and typed again, as a person would: the other row takes what is left.
  await session.type(await session.find(first), `${BACKSPACE}${BACKSPACE}70`);
  await waitFor("70/30", async () => (await valueOf(second)) === "30");

  await session.click(
    await session.find('[role="dialog"] button[role="switch"][aria-label="Time Goal"]'),
  );
  await session.click(await waitFor("Weekly", () => byText('[role="radio"]', "Weekly")));
  await session.click(
    await waitFor("Tuesday", () =>
      session.find('[role="dialog"] button[role="checkbox"][id$="-tuesday"]'),
    ),
  );
  await session.click(
    await waitFor("Tuesday's hours", () =>
      session.find('[role="group"][aria-label="Tuesday"] button[aria-label="+10 hours"]'),
    ),
  );
  await waitFor("the weekly total", () => byText('[role="dialog"] span', "Total: 10h 0m"));

  await session.click(await byText('[role="dialog"] button', "Add Activity"));
  await waitFor("the notice", () =>
    session.execute(
      `return [...document.querySelectorAll('[role="alert"]')].some((n) => n.textContent === "Activity created");`,
    ),
  );
  assert.equal(
    await session.execute(`return document.querySelector('[role="dialog"]') !== null;`),
    false,
  );

  const areas = await api("areas/");
  const stored = (await api("activities/")).find((activity) => activity.name === "Violin practice");
  assert.ok(stored, "the new activity is in the catalogue");
  assert.deepEqual(
    stored.assignments.map(({ area_id, percentage }) => ({
      area_id,
      percentage,
    })),
    [
      { area_id: areas[0].id, percentage: 70 },
      { area_id: areas[1].id, percentage: 30 },
    ],
  );
  assert.equal(stored.goal.periodType, "weekly");
  assert.equal(stored.goal.targetMinutes, 600);
  assert.deepEqual(stored.goal.customSchedule, {
    type: "weekly",
    schedule: { tuesday: 600 },
  });
  await waitFor("the new row", () => session.find('button[aria-label="Reorder Violin practice"]'));
});
