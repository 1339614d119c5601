// End-to-end tests of the desktop program under Xvfb (run by scripts/test-shell).
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { PASSWORD } from "../../../e2e/support/account.mjs";
import {
  BINARY,
  Session,
  activateAction,
  childProcesses,
  freshProgram,
  makeProfile,
  ordinaryLaunch,
  programPid,
  secret,
  sleep,
  waitFor,
} from "./harness.mjs";

const repo = join(dirname(fileURLToPath(import.meta.url)), "../../..");
// The account screens arrive with the UI frame; until the UI has them those cases are skipped.
// HOURLOOM_E2E_SCREENS=1 runs them against a program built with another UI (HOURLOOM_UI_DIST).
const SCREENS =
  process.env.HOURLOOM_E2E_SCREENS === "1" ||
  existsSync(join(repo, "ui/accounts/screens/SignUpPage.tsx"));
const NO_SCREENS = !SCREENS && "the UI has no account screens yet";

// A page of another origin, for the navigation and frame rules.
let outside;
let outsideOrigin;
before(async () => {
  outside = createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end("<!doctype html><title>outside</title><p>outside</p>");
  });
  await new Promise((resolve) => outside.listen(0, "127.0.0.1", resolve));
  outsideOrigin = `http://127.0.0.1:${outside.address().port}`;
});
after(() => outside.close());

// The theme variant the window manager reads from the main window ("Hourloom").
const themeVariant = async () => {
  const { stdout } = await promisify(execFile)("xprop", [
    "-name",
    "Hourloom",
    "_GTK_THEME_VARIANT",
  ]);
  return stdout.match(/= "?([^"\n]*)"?/)?.[1] ?? "";
};

// Goes on in a document of our origin that runs no UI (the style sheet, shown as text), once
// the UI has made its own start-up calls (tokens cleared when signed out, window theme).
async function leaveTheUI(session) {
  const sheet = await waitFor("the style sheet", () =>
    session.execute(
      "return document.readyState === 'complete' && document.querySelector('link[rel=stylesheet]')?.href;",
    ),
  );
  await sleep(1500);
  await session.navigate(sheet);
}

const call = (session, expression) =>
  session.executeAsync(`
    try { return { value: await (${expression}) }; }
    catch (error) { return { rejected: error, type: typeof error }; }`);

describe("a fresh profile", () => {
  let profile;
  let session;
  before(async () => {
    ({ profile, session } = await freshProgram());
  });
  after(() => session.close());

  test("gets the bridge with the embedded backend's origin and no tokens", async () => {
    const config = await session.execute("return window.__HOURLOOM__.config;");
    assert.deepEqual(config, {
      backendOrigin: `http://127.0.0.1:${profile.port}`,
      tokens: { access_token: null, refresh_token: null },
    });
    const origin = config.backendOrigin;
    const shape = await session.execute(`
      const b = window.__HOURLOOM__;
      return [typeof b.invoke, typeof b.listen, typeof b.window.setFullscreen,
              typeof b.window.setTheme, typeof b.credentials.get, typeof b.credentials.set,
              typeof b.credentials.delete, Object.isFrozen(b), Object.isFrozen(b.config.tokens)];`);
    assert.deepEqual(shape, [...Array(7).fill("function"), true, true]);
    const health = await fetch(`${origin}/api/activities/`, {
      headers: { Origin: "hourloom://app" },
    });
    assert.equal(health.status, 401, "the embedded backend answers on the published origin");
    const page = await fetch(`${origin}/settings/areas/`);
    assert.equal(page.status, 200, "the backend serves the pages its mails link to");
    assert.match(await page.text(), /<div id="root">/);
  });

  test("shows /signin", { skip: NO_SCREENS }, async () => {
    await waitFor("/signin", async () => (await session.path()) === "/signin");
  });

  test("refuses unknown commands, bad arguments and other credentials with a text", async () => {
    const cases = [
      ["__HOURLOOM__.invoke('no_such_command')", "Unknown command: no_such_command"],
      ["__HOURLOOM__.invoke('open_url', {})", 'Command open_url is missing the argument "url"'],
      [
        "__HOURLOOM__.invoke('open_url', { url: 5 })",
        'Command open_url: the argument "url" must be a string',
      ],
      ["__HOURLOOM__.credentials.get('user_data')", "Unknown credential: user_data"],
      ["__HOURLOOM__.window.setTheme('purple')", 'setTheme expects "light", "dark" or null'],
    ];
    for (const [expression, text] of cases) {
      assert.deepEqual(
        await call(session, expression),
        { rejected: text, type: "string" },
        expression,
      );
    }
    const cyclic = await call(
      session,
      "(() => { const a = {}; a.a = a; return __HOURLOOM__.invoke('open_url', a); })()",
    );
    assert.equal(cyclic.type, "string");
  });

  test("delivers events to listeners until they unlisten", async () => {
    const result = await session.executeAsync(`
      const seen = [];
      const unlisten = await __HOURLOOM__.listen("ping", (e) => seen.push(e));
      document.dispatchEvent(new CustomEvent("hourloom-bridge:event",
        { detail: JSON.stringify({ event: "ping", payload: { n: 1 } }) }));
      unlisten();
      document.dispatchEvent(new CustomEvent("hourloom-bridge:event",
        { detail: JSON.stringify({ event: "ping", payload: { n: 2 } }) }));
      return seen;`);
    assert.deepEqual(result, [{ event: "ping", payload: { n: 1 } }]);
  });

  test("set-theme and set-full-screen reach the window", async () => {
    await leaveTheUI(session); // the UI sets the theme itself as it starts
    // null: back to the application's own setting, which here names no variant.
    for (const [theme, variant] of [
      ["dark", "dark"],
      ["light", "light"],
      [null, ""],
    ]) {
      assert.deepEqual(
        await call(session, `__HOURLOOM__.window.setTheme(${JSON.stringify(theme)})`),
        { value: null },
      );
      await waitFor(`the ${theme} title bar`, async () => (await themeVariant()) === variant);
    }
    // Only the window's own appearance changes: the page keeps following the system.
    await call(session, "__HOURLOOM__.window.setTheme('dark')");
    await sleep(200);
    assert.equal(
      await session.execute("return matchMedia('(prefers-color-scheme: dark)').matches;"),
      false,
    );
    await call(session, "__HOURLOOM__.window.setTheme(null)");

    const size = "return [innerWidth, innerHeight, screen.width, screen.height];";
    const [width, height] = await session.execute(size);
    assert.deepEqual([width, height], [1200, 800], "the configured inner size");
    await call(session, "__HOURLOOM__.window.setFullscreen(true)");
    await waitFor("full screen", async () => {
      const [w, h, sw, sh] = await session.execute(size);
      return w === sw && h === sh;
    });
    await call(session, "__HOURLOOM__.window.setFullscreen(false)");
    await waitFor("the window again", async () => (await session.execute(size))[0] === 1200);
  });

  test("the main window cannot shrink below 800 x 600", async () => {
    await session.setWindowRect({ width: 300, height: 200 });
    await sleep(300);
    const [width, height] = await session.execute("return [innerWidth, innerHeight];");
    assert.ok(width >= 800 && height >= 600, `${width} x ${height}`);
  });

  test("gives the bridge neither to frames nor to pages of other origins", async () => {
    await session.execute(
      `
      for (const src of ["/index.html", arguments[0] + "/framed"]) {
        const frame = document.createElement("iframe");
        frame.src = src;
        document.body.appendChild(frame);
      }`,
      [outsideOrigin],
    );
    await sleep(1000);
    for (const index of [0, 1]) {
      await session.switchToFrame(index);
      const seen = await session.execute(`return [typeof window.__HOURLOOM__,
        typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.hourloom)];`);
      await session.switchToTop();
      assert.deepEqual(seen, ["undefined", "undefined"], `frame ${index}`);
    }
  });

  test("keeps the main view on its own origin and hands outside addresses to the browser", async () => {
    const before = await session.url();
    await session.execute("location.href = arguments[0];", [`${outsideOrigin}/leave`]);
    await waitFor("the browser to be asked", async () =>
      (await profile.browserLog()).includes("/leave"),
    );
    await sleep(300);
    assert.equal(await session.url(), before);
    assert.equal(await session.execute("return typeof window.__HOURLOOM__;"), "object");
  });
});

describe("the credential store", () => {
  test("keeps the two tokens in the Secret Service and publishes them to later pages", async () => {
    const profile = await makeProfile();
    const session = await Session.start(profile);
    try {
      // A signed-out UI clears the tokens as it starts: let it, then go on without it.
      await leaveTheUI(session);
      assert.deepEqual(
        await call(session, "__HOURLOOM__.credentials.set('access_token', 'a.b.c')"),
        { value: null },
      );
      assert.deepEqual(await call(session, "__HOURLOOM__.credentials.set('refresh_token', 'r1')"), {
        value: null,
      });
      assert.deepEqual(await call(session, "__HOURLOOM__.credentials.set('refresh_token', 'r2')"), {
        value: null,
      });
      assert.equal(await secret(profile, "access_token"), "a.b.c");
      assert.equal(await secret(profile, "refresh_token"), "r2", "the later write wins");
      assert.deepEqual(await call(session, "__HOURLOOM__.credentials.get('refresh_token')"), {
        value: "r2",
      });

      await session.execute("location.reload();");
      await waitFor("the reloaded page's tokens", async () => {
        const tokens = await session.execute("return window.__HOURLOOM__?.config.tokens;");
        return tokens?.access_token === "a.b.c" && tokens.refresh_token === "r2";
      });

      assert.deepEqual(await call(session, "__HOURLOOM__.credentials.delete('access_token')"), {
        value: null,
      });
      assert.equal(await secret(profile, "access_token"), null);
      assert.deepEqual(await call(session, "__HOURLOOM__.credentials.get('access_token')"), {
        value: null,
      });
    } finally {
      await session.close();
    }
  });

  test("without a Secret Service the page loads with no tokens and writes fail with a text", async () => {
    const { session } = await freshProgram({
      DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/bus",
    });
    try {
      assert.equal(await session.execute("return window.__HOURLOOM__.config.tokens;"), null);
      const write = await call(session, "__HOURLOOM__.credentials.set('access_token', 'x')");
      assert.equal(write.type, "string");
      assert.match(write.rejected, /^Failed to store the credential: /);
    } finally {
      await session.close();
    }
  });
});

describe("the tray's items", () => {
  test("Hide and Show keep the page and its state; Quit ends the program", async () => {
    const { session, origin } = await freshProgram();
    try {
      const pid = programPid(session);
      await session.execute("window.keptState = 42;");
      await activateAction(pid, "hide");
      await waitFor(
        "a hidden page",
        async () => (await session.execute("return document.visibilityState;")) === "hidden",
      );
      await activateAction(pid, "show");
      await waitFor("a shown page with the focus", () =>
        session.execute("return document.visibilityState === 'visible' && document.hasFocus();"),
      );
      assert.equal(await session.execute("return window.keptState;"), 42, "the same page");

      await activateAction(pid, "quit");
      await waitFor("the program to end", () => !existsSync(`/proc/${pid}`));
      await assert.rejects(fetch(`${origin}/api/`), "the embedded backend stopped with it");
    } finally {
      await session.close();
    }
  });
});

describe("an account", { skip: NO_SCREENS }, () => {
  let profile;
  let session;
  before(async () => {
    profile = await makeProfile();
  });
  after(() => session?.close());

  test("signs up through the form; the tokens go to the Secret Service only", async () => {
    session = await Session.start(profile);
    await session.navigate("hourloom://app/signup");
    const email = await waitFor("the form", () => session.find('input[autocomplete="email"]'));
    await session.type(email, `e2e-${Date.now()}@example.com`);
    for (const field of await session.findAll('input[autocomplete="new-password"]')) {
      await session.type(field, PASSWORD);
    }
    // The stand-in human check yields its token a moment after the form shows.
    await waitFor("/onboarding", async () => {
      if ((await session.path()) === "/onboarding") return true;
      await session.click(await session.find('form button[type="submit"]'));
      return false;
    });

    const access = await waitFor("the access token", () => secret(profile, "access_token"));
    const refresh = await waitFor("the refresh token", () => secret(profile, "refresh_token"));
    assert.match(access, /^[\w-]+\.[\w-]+\.[\w-]+$/);
    assert.ok(refresh.length > 20);
    const stored = await session.execute(
      "return [localStorage.getItem('access_token'), localStorage.getItem('refresh_token')];",
    );
    assert.deepEqual(stored, [null, null]);
  });

  test("a restart restores the session and / leads to /track", async () => {
    // Onboarding is done once (skipped here); from then on the track screen lets the user in.
    const skip = await waitFor("the welcome card's Skip", async () => {
      for (const button of await session.findAll("main button")) {
        if ((await session.command("GET", `/element/${button}/text`)) === "Skip") return button;
      }
      return null;
    });
    await session.click(skip);
    await waitFor("/track", async () => (await session.path()) === "/track");
    await session.close();
    session = await Session.start(profile);
    const config = await session.execute("return window.__HOURLOOM__.config.tokens;");
    assert.equal(config.access_token, await secret(profile, "access_token"));
    await waitFor("/track", async () => (await session.path()) === "/track");
  });

  test("a start made through the API turns on the rail's running dot", async () => {
    const origin = await session.backendOrigin();
    const token = await secret(profile, "access_token");
    const headers = {
      Authorization: `Bearer ${token}`,
      "Content-Type": "application/json",
    };
    const activities = await (await fetch(`${origin}/api/activities/`, { headers })).json();
    const list = Array.isArray(activities) ? activities : activities.results;
    const activity = list.find((candidate) => candidate.trackable);
    assert.ok(activity, "a trackable sample activity");
    const started = await fetch(`${origin}/api/time-tracking/start/`, {
      method: "POST",
      headers,
      body: JSON.stringify({ activity_id: activity.id }),
    });
    assert.ok(started.ok, `start answered ${started.status}: ${await started.text()}`);
    await waitFor(
      "the running dot",
      () => session.find('[aria-label="Tracking in progress"]'),
      10000,
    );
  });
});

describe("start-up outside WebDriver", () => {
  const launch = (env, args = []) =>
    new Promise((resolve) => {
      const child = spawn(BINARY, args, {
        env,
        stdio: ["ignore", "ignore", "pipe"],
      });
      let stderr = "";
      child.stderr.on("data", (chunk) => (stderr += chunk));
      child.on("exit", (code) => resolve({ code, stderr }));
    });

  test("a backend origin from the environment replaces the embedded server", async () => {
    const profile = await makeProfile({
      HOURLOOM_BACKEND_ORIGIN: `${outsideOrigin}/`,
    });
    const session = await Session.start(profile);
    try {
      const origin = await session.execute("return window.__HOURLOOM__.config.backendOrigin;");
      assert.equal(origin, outsideOrigin);
      await sleep(300);
      await assert.rejects(
        fetch(`http://127.0.0.1:${profile.port}/api/`),
        "no embedded server was started",
      );
    } finally {
      await session.close();
    }
  });

  test("a plain-http outside origin or a bad option stops the program with a reason", async () => {
    const profile = await makeProfile({
      HOURLOOM_BACKEND_ORIGIN: "http://sync.example.org",
    });
    const refused = await launch(profile.env, ["--automation"]);
    assert.equal(refused.code, 101);
    assert.match(refused.stderr, /must use https unless it points at this machine/);

    const bad = await launch(profile.env, ["--frobnicate"]);
    assert.equal(bad.code, 2);
    assert.match(bad.stderr, /unknown argument: --frobnicate/);
  });

  test("a crashed page process is replaced, but not over and over", async (t) => {
    // The trace tells when the page's process has taken each load.
    const profile = await makeProfile({ HOURLOOM_STARTUP_TRACE: "1" });
    const home = ordinaryLaunch(profile);
    const program = spawn(BINARY, [], {
      env: home,
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    program.stderr.on("data", (chunk) => (stderr += chunk));
    const crashes = () => stderr.match(/the page process of window "main" crashed/g)?.length ?? 0;
    const pageProcess = () =>
      childProcesses(program.pid).find(
        ({ name, state }) => name.startsWith("WebKitWebProces") && state !== "Z",
      )?.pid;
    // A page process killed before it has told WebKit its id takes the program down with it
    // (WebKit's own abort, "readPIDFromPeer"); crashes of interest happen to a process that
    // runs its page, and it is then the only one.
    const settled = async (what, load, find) => {
      const taken = () => (stderr.match(/hourloom: load committed /g)?.length ?? 0) >= load;
      // A first start on a loaded machine may take a minute and more.
      return waitFor(what, async () => taken() && find(), 120000).catch((error) => {
        const ended = program.exitCode ?? program.signalCode;
        throw new Error(`${error.message}; program ended: ${ended}; its log:\n${stderr}`);
      });
    };
    try {
      // Three reloads within a minute, and the next crash is left alone. A loaded machine may
      // take longer to load the page three times: then crashes go on until three fall within
      // the minute. The program notes a crash a moment after the kill, hence the margins: a
      // crash is expected to be left alone only with its three before it within 45 s, and
      // one in between waits until the minute is surely over (75 s) and is reloaded.
      const kills = [];
      let page = await settled("the page process", 1, pageProcess);
      for (;;) {
        const recent = kills.slice(-3);
        const leftAlone = recent.length === 3 && Date.now() - recent[0] < 45000;
        if (recent.length === 3 && !leftAlone) await sleep(recent[0] + 75000 - Date.now());
        if (kills.length === 10) {
          t.skip("the machine never loaded the page three times within a minute");
          return;
        }
        kills.push(Date.now());
        process.kill(page, "SIGKILL");
        if (leftAlone) break;
        // The reload is what starts a new page process.
        const crashed = page;
        const what = `the page process after crash ${kills.length}`;
        page = await settled(what, kills.length + 1, () => {
          const next = pageProcess();
          return next !== crashed && next;
        });
      }
      await waitFor("the last crash", () => crashes() === kills.length);
      await sleep(3000);
      assert.equal(pageProcess(), undefined, "a fourth crash within a minute is left alone");
      assert.equal(program.exitCode, null, "the program keeps running");
      assert.equal(crashes(), kills.length);
    } finally {
      const ended = new Promise((resolve) =>
        program.exitCode !== null || program.signalCode !== null
          ? resolve()
          : program.once("exit", resolve),
      );
      program.kill("SIGTERM");
      await Promise.race([ended, sleep(10000)]);
      program.kill("SIGKILL");
    }
  });

  test("a second launch hands over to the first instance and ends", async () => {
    const profile = await makeProfile();
    const home = ordinaryLaunch(profile);
    const first = spawn(BINARY, [], { env: home, stdio: "ignore" });
    try {
      await waitFor("the first instance's backend", () =>
        existsSync(join(profile.dir, "hourloom", "secret.key")),
      );
      const second = await launch(home);
      assert.equal(second.code, 0);
      assert.equal(first.exitCode, null, "the first instance keeps running");
    } finally {
      first.kill("SIGTERM");
      const code = await new Promise((resolve) =>
        first.exitCode !== null ? resolve(first.exitCode) : first.once("exit", resolve),
      );
      assert.equal(code, 0, "SIGTERM ends the program cleanly");
    }
  });
});
