// The track screen inside the desktop program (WebKit): a press starts a tile, a press on
// another switches with one request, a press on the running one stops it; fullscreen makes the
// native window full screen and leaving gives the window back.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { call, newAccount } from "../../../e2e/support/account.mjs";
import { signInThroughForm } from "./account.mjs";
import { freshProgram, waitFor } from "./harness.mjs";

const KEY = { escape: "\uE00C" };

let origin; // where the running program's backend listens
let session;
let token;
const ids = new Map();

const api = (path, init) => call(origin, path, { ...init, token });

// A tile's state: whether it runs, and the time it shows ("" for none).
const tile = (name) =>
  session.execute(
    `const tile = document.querySelector('button[data-tile][aria-label="' + arguments[0] + '"]');
     if (!tile) return null;
     const time = tile.getAttribute("aria-describedby");
     return {
       running: tile.getAttribute("aria-pressed") === "true",
       time: (time && document.getElementById(time)?.textContent) || "",
     };`,
    [name],
  );

// The seconds a clock text such as "1:05:03" or "5:03" stands for; -1 for no clock.
const clockSeconds = (text) =>
  /^\d+(:\d\d){1,2}$/.test(text)
    ? text.split(":").reduce((sum, part) => sum * 60 + Number(part), 0)
    : -1;

const press = async (name) =>
  session.click(await session.find(`button[data-tile][aria-label="${name}"]`));

const commands = () => session.execute("return window.__trackingCommands;");

const windowSize = () =>
  session.execute("return [innerWidth, innerHeight, screen.width, screen.height];");

before(async () => {
  ({ session, origin } = await freshProgram());
  const account = await newAccount(origin, { prefix: "track" });
  token = account.token;
  await api("auth/clear-all-data/", {
    method: "POST",
    body: JSON.stringify({ confirmation: "delete" }),
  });
  for (const name of ["Alpha", "Beta"]) {
    const created = await api("activities/", {
      method: "POST",
      body: JSON.stringify({
        name,
        trackable: true,
        parent_id: null,
        assignments: [],
        goal: null,
      }),
    });
    ids.set(name, created.id);
  }

  await signInThroughForm(session, account);
  await waitFor("the tiles", async () => (await tile("Beta")) !== null);
  // Every tracking command the page sends, in order.
  await session.execute(`
    window.__trackingCommands = [];
    const send = window.fetch.bind(window);
    window.fetch = (input, init) => {
      const url = String(input instanceof Request ? input.url : input);
      const command = /\\/time-tracking\\/(start|switch|stop)\\/$/.exec(url);
      if (command) window.__trackingCommands.push(command[1]);
      return send(input, init);
    };`);
});

after(() => session?.close());

test("a press starts a tile with a counting clock, another switches, the running one stops", async () => {
  await press("Alpha");
  await waitFor("Alpha to run", async () => (await tile("Alpha")).running);
  await waitFor(
    "Alpha's clock to count",
    async () => clockSeconds((await tile("Alpha")).time) >= 2,
  );
  assert.deepEqual(await commands(), ["start"]);

  await press("Beta");
  await waitFor("the switch", async () => {
    const [alpha, beta] = [await tile("Alpha"), await tile("Beta")];
    return beta.running && !alpha.running;
  });
  assert.deepEqual(await commands(), ["start", "switch"]);

  await press("Beta");
  await waitFor("Beta to stop", async () => !(await tile("Beta")).running);
  assert.deepEqual(await commands(), ["start", "switch", "stop"]);
  const running = await api("time-tracking/current/");
  assert.ok(running === null || running.id === undefined, "nothing runs at the backend");
});

test("fullscreen makes the native window full screen, and Escape gives it back", async () => {
  const [width] = await windowSize();
  await session.click(await session.find('button[aria-label="Fullscreen"]'));
  await waitFor("full screen", async () => {
    const [w, h, sw, sh] = await windowSize();
    return w === sw && h === sh;
  });
  assert.equal(
    await session.execute('return document.documentElement.getAttribute("data-fullscreen");'),
    "true",
  );
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: KEY.escape },
          { type: "keyUp", value: KEY.escape },
        ],
      },
    ],
  });
  await waitFor("the window again", async () => (await windowSize())[0] === width);
  await waitFor("the page header", () =>
    session.execute(
      'return [...document.querySelectorAll("h1")].some((h) => h.textContent === "Track Activities");',
    ),
  );
  assert.equal(
    await session.execute('return document.documentElement.getAttribute("data-fullscreen");'),
    null,
  );
});
