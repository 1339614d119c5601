// Statistics and the daily view inside the desktop program (WebKit): the ring draws and names
// the slice under the mouse, a row opens its history, and a daily row starts and stops tracking.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { call } from "../../../e2e/support/account.mjs";
import { signedInProgram } from "./account.mjs";
import { waitFor } from "./harness.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

let origin; // where the running program's backend listens
let session;
let token;

const api = (path, init) => call(origin, path, { ...init, token });

const run = (script, args = []) => session.execute(script, args);

/** The first button (inside `scope`) whose text starts with `name`, or null. */
async function button(name, scope = "body") {
  const found = await run(
    `const scope = document.querySelector(arguments[1]);
     return [...(scope?.querySelectorAll("button") ?? [])]
       .find((candidate) => candidate.textContent.trim().startsWith(arguments[0])) ?? null;`,
    [name, scope],
  );
  return found?.[ELEMENT] ?? null;
}

async function press(name, scope) {
  await session.click(await waitFor(`the button ${name}`, () => button(name, scope)));
}

const dialogText = () =>
  run(`return document.querySelector('[role="dialog"]')?.textContent ?? null;`);

before(async () => {
  // The sample day is laid out in the account's zone; the program shares it.
  ({
    session,
    origin,
    account: { token },
  } = await signedInProgram("statistics", { env: { TZ: "UTC" } }));
});

after(() => session?.close());

test("the ring names the slice under the mouse, and a row opens its history", async () => {
  await session.navigate("hourloom://app/statistics");
  // Yesterday is always a whole sample day.
  await session.click(
    await waitFor("the period bar", () => session.find('button[aria-label="Previous day"]')),
  );
  await waitFor("the ring", () =>
    run(`return document.querySelectorAll('[role="img"] path.recharts-sector').length > 2;`),
  );

  // A point on the ring's first slice, in the page's pixels.
  const point = await run(`
    const ring = document.querySelector('[role="img"][aria-label="Time Distribution"]');
    const slice = ring.querySelector("path.recharts-sector");
    const box = ring.getBoundingClientRect();
    const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    for (let degree = 0; degree < 360; degree += 2) {
      const angle = (degree * Math.PI) / 180;
      const at = [x + 74 * Math.cos(angle), y + 74 * Math.sin(angle)];
      if (document.elementFromPoint(at[0], at[1]) === slice) return at.map(Math.round);
    }
    return null;`);
  assert.ok(point, "no point of the ring lies on its first slice");
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", duration: 0, x: point[0], y: point[1] }],
      },
    ],
  });
  const label = await waitFor("the slice's label", () =>
    run(`
      const text = document.querySelector('[role="img"][aria-label="Time Distribution"] text');
      if (!text) return null;
      const box = text.getBBox();
      const ring = text.ownerSVGElement.getBoundingClientRect();
      return { text: text.textContent, left: box.x, right: box.x + box.width, width: ring.width };`),
  );
  assert.match(label.text, /\d+(h|m).*\(\d+\.\d%\)$/);
  assert.ok(label.left >= 0 && label.right <= label.width, "the label stays inside the chart");
  await session.command("DELETE", "/actions");

  await press("Deep work", "main");
  await waitFor("the history", () =>
    run(`return document.querySelector('[role="dialog"] path.recharts-curve') !== null;`),
  );
  assert.match(await dialogText(), /Trend(Up|Down|Stable)/);
  const days = await dialogText();
  await press("Weeks", '[role="dialog"]');
  await waitFor("the weeks", async () => {
    const text = await dialogText();
    return text !== days && /\d{4} — /.test(text) && !text.includes("Loading");
  });
  await session.click(await session.find('[role="dialog"] button[aria-label="Close"]'));
  await waitFor("the dialog to close", async () => (await dialogText()) === null);
});

test("a daily row starts its activity, and a second press stops it", async () => {
  const activities = await api("activities/");
  const deepWork = activities.find((activity) => activity.name === "Deep work");
  await session.navigate("hourloom://app/daily");
  await waitFor("the pie with its free time", () =>
    run(`return document.querySelector('path[name="Free Time"]') !== null;`),
  );

  await press("Deep work", "main");
  await waitFor("Deep work to run", async () => {
    const current = await api("time-tracking/current/");
    return current?.activity_id === deepWork.id;
  });
  await waitFor("the running row", () =>
    run(`return document.querySelector('main button[aria-pressed="true"]')?.textContent;`),
  );

  await press("Deep work", "main");
  await waitFor("nothing to run", async () => {
    const current = await api("time-tracking/current/");
    return current === null || current.id === undefined;
  });
});
