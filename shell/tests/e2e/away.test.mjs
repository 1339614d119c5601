// Away time end to end: the page tells the program what runs, a stand-in for GNOME Mutter's
// idle monitor (python3-dbusmock on the session's bus) reports the person away and back, and
// the program brings its window forward and hands the page one "away" event per absence.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { Session, activateAction, makeProfile, programPid, sleep, waitFor } from "./harness.mjs";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
const MUTTER = "org.gnome.Mutter.IdleMonitor";
const MUTTER_PATH = "/org/gnome/Mutter/IdleMonitor/Core";

const bus = (...args) => run("gdbus", ["call", "--session", "--timeout", "10", ...args]);
const mock = (method, ...args) =>
  bus(
    "--dest",
    MUTTER,
    "--object-path",
    MUTTER_PATH,
    "--method",
    `org.freedesktop.DBus.Mock.${method}`,
    ...args,
  );
// The first argument of each call of `method` the stand-in got.
async function calls(method) {
  const { stdout } = await mock("GetMethodCalls", method);
  // "([(uint64 T, [<uint64 2000>]), (T, @av [])],)": only the first names its type.
  return [...stdout.matchAll(/\((?:uint64 )?\d+, (?:@av )?\[([^\]]*)\]\)/g)].map(([, args]) =>
    Number(args.match(/ (\d+)>/)?.[1] ?? NaN),
  );
}
const fire = (watch) => mock("EmitSignal", MUTTER, "WatchFired", "u", `[<uint32 ${watch}>]`);

let mutter;
before(async () => {
  mutter = spawn(
    "/usr/bin/python3",
    ["-m", "dbusmock", "--session", "-t", join(here, "../fakes/mutter_idle_monitor.py")],
    { stdio: ["ignore", "ignore", "inherit"] },
  );
  await waitFor("the stand-in idle monitor", async () => {
    const { stdout } = await bus(
      "--dest",
      "org.freedesktop.DBus",
      "--object-path",
      "/org/freedesktop/DBus",
      "--method",
      "org.freedesktop.DBus.NameHasOwner",
      MUTTER,
    );
    return stdout.includes("true");
  });
});
after(() => mutter.kill());

const call = (session, expression) =>
  session.executeAsync(`
    try { return { value: await (${expression}) }; }
    catch (error) { return { rejected: error }; }`);

// Goes on in a document of our origin that runs no UI (the style sheet, shown as text), once
// the UI has made its own start-up calls: only the test listens there.
async function leaveTheUI(session) {
  const sheet = await waitFor("the style sheet", () =>
    session.execute(
      "return document.readyState === 'complete' && document.querySelector('link[rel=stylesheet]')?.href;",
    ),
  );
  await sleep(1500); // the UI's own start-up calls (it may still change the route)
  await session.navigate(sheet);
}

test("an absence while an entry runs brings the window forward and reaches the page once", async () => {
  const profile = await makeProfile({ HOURLOOM_AWAY_SOURCES: "mutter" });
  const session = await Session.start(profile);
  try {
    await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
    await leaveTheUI(session);
    await mock("ClearCalls");

    assert.deepEqual(await call(session, "__HOURLOOM__.invoke('away_status')"), {
      value: { available: true, sources: ["mutter"] },
    });
    const startedAt = new Date(Date.now() - 60_000).toISOString();
    const work = { activityId: 4, name: "Work", color: "#3366cc" };
    const tracking = (running) => JSON.stringify({ running, todaySeconds: 60, recent: [work] });
    assert.deepEqual(
      await call(session, `__HOURLOOM__.invoke('tracking_changed', { running: null, recent: [] })`),
      { rejected: 'Command tracking_changed is missing the argument "todaySeconds"' },
    );
    assert.deepEqual(
      await call(
        session,
        "__HOURLOOM__.invoke('set_away_settings', { enabled: true, thresholdSeconds: 2 })",
      ),
      { value: null },
    );
    assert.deepEqual(await calls("AddIdleWatch"), [], "watched while nothing runs");
    assert.deepEqual(
      await call(
        session,
        `__HOURLOOM__.invoke('tracking_changed', ${tracking({ ...work, startedAt })})`,
      ),
      { value: null },
    );
    await waitFor("the idle watch", async () => (await calls("AddIdleWatch")).length === 1);
    assert.deepEqual(await calls("AddIdleWatch"), [2000]);

    // Away and back while the window is hidden in the tray and the page has no listener yet.
    const pid = programPid(session);
    await activateAction(pid, "hide");
    await waitFor(
      "a hidden window",
      async () => (await session.execute("return document.visibilityState;")) === "hidden",
    );
    const idle = Date.now();
    await fire(1);
    await waitFor(
      "the user-active watch",
      async () => (await calls("AddUserActiveWatch")).length === 1,
    );
    const noticed = Date.now();
    const input = Date.now();
    await fire(2);
    await waitFor("the window brought forward", () =>
      session.execute("return document.visibilityState === 'visible' && document.hasFocus();"),
    );
    const shown = Date.now();

    // The absence waited for a listener; it reaches the first one, once.
    await session.execute(`
      window.first = []; window.second = [];
      window.__HOURLOOM__.listen("away", (e) => window.first.push(e));`);
    const [event] = await waitFor("the away event", async () => {
      const got = await session.execute("return window.first;");
      return got.length > 0 && got;
    });
    assert.equal(event.event, "away");
    assert.deepEqual(Object.keys(event.payload).sort(), ["end", "start"]);
    const start = Date.parse(event.payload.start);
    const end = Date.parse(event.payload.end);
    assert.equal(new Date(start).toISOString(), event.payload.start, "an ISO 8601 instant");
    assert.ok(start >= idle - 2000 && start <= noticed - 2000, `start ${event.payload.start}`);
    assert.ok(end >= input && end <= shown, `end ${event.payload.end}`);

    await session.execute(`window.__HOURLOOM__.listen("away", (e) => window.second.push(e));`);
    await sleep(500);
    assert.equal(await session.execute("return window.first.length + window.second.length;"), 1);

    // A second absence goes at once to both listeners.
    await fire(1);
    await waitFor(
      "the user-active watch",
      async () => (await calls("AddUserActiveWatch")).length === 2,
    );
    await fire(2);
    await waitFor("the second absence", () =>
      session.execute("return window.first.length === 2 && window.second.length === 1;"),
    );

    // Nothing runs any more: the watch goes.
    assert.deepEqual(
      await call(session, `__HOURLOOM__.invoke('tracking_changed', ${tracking(null)})`),
      { value: null },
    );
    await waitFor("the watch removed", async () => (await calls("RemoveWatch")).includes(1));
  } finally {
    await session.close();
  }
});
