// How the program looks while it starts and is used: the stored theme from the first frame,
// no browser menus, a start without toolkit complaints (run by scripts/test-shell).
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { describe, test } from "node:test";
import { promisify } from "node:util";
import {
  Session,
  freshProgram,
  makeProfile,
  ordinaryLaunch,
  sleep,
  startProgram,
  waitFor,
} from "./harness.mjs";
import { screenRecorder, shares, windowRect } from "./screen.mjs";

const run = promisify(execFile);
const DARK = [0x0a, 0x0a, 0x0a]; // the page's dark background
const BLACK = [0, 0, 0]; // the bare screen (the session's X server draws a black root)

const themeVariant = async () => {
  const { stdout } = await run("xprop", ["-name", "Hourloom", "_GTK_THEME_VARIANT"]);
  return stdout.match(/= "?([^"\n]*)"?/)?.[1] ?? "";
};

// The popup windows (menus) the X server shows now, by id.
async function shownPopups() {
  const { stdout } = await run("xwininfo", ["-root", "-children"]);
  const ids = [...stdout.matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((found) => found[1]);
  const shown = [];
  for (const id of ids) {
    const { stdout: info } = await run("xwininfo", ["-id", id, "-stats"]).catch(() => ({
      stdout: "",
    }));
    if (/Map State: IsViewable/.test(info) && /Override Redirect State: yes/.test(info)) {
      shown.push(id);
    }
  }
  return shown;
}

// A click of the right mouse button at (x, y) of the main window's page, made with the X
// server's own pointer as a user's would be.
async function rightClick(x, y) {
  const window = await windowRect("Hourloom");
  await run("xdotool", [
    "mousemove",
    String(window.x + Math.round(x)),
    String(window.y + Math.round(y)),
    "click",
    "3",
  ]);
}

// Inside the main window's inner area wherever it is placed (1200 x 800, centred, on 1920 x
// 1080): the margins leave room for the window manager's frame.
const CENTRE = { x: 400, y: 200, width: 1120, height: 680 };

describe("the window's appearance", () => {
  test("a start in the dark theme is dark from its first frame, also while it is resized", async () => {
    const program = await freshProgram();
    const { profile } = program;
    let { session } = program;
    try {
      // The user picks the dark theme; the page tells the window.
      await session.execute("localStorage.setItem('theme', 'dark'); location.reload();");
      await waitFor("the dark window", async () => (await themeVariant()) === "dark");
    } finally {
      await session.close();
    }
    await waitFor("the first window to close", () =>
      run("xwininfo", ["-name", "Hourloom"]).then(
        () => false,
        () => true,
      ),
    );

    const recorder = screenRecorder(50);
    await recorder.ready;
    let resizedAt;
    let resized;
    session = await Session.start(profile);
    try {
      await waitFor("the drawn page", () =>
        session.execute(
          "return document.readyState === 'complete' && document.getElementById('root')?.childElementCount > 0;",
        ),
      );
      await sleep(500);
      resizedAt = Date.now();
      await session.setWindowRect({ width: 1700, height: 1000 });
      await sleep(1000);
      resized = await windowRect("Hourloom");
    } finally {
      const [recording] = await Promise.allSettled([recorder.stop(), session.close()]);
      if (recording.status === "rejected") throw recording.reason;
    }

    const frames = recorder.frames;
    const first = frames.findIndex(({ frame }) => shares(frame, CENTRE, BLACK).exact < 0.9);
    assert.ok(first >= 0, `the window appeared in none of ${frames.length} frames`);
    assert.ok(
      shares(frames[first].frame, CENTRE, DARK).exact > 0.5,
      `the window's first frame (at ${frames[first].at} ms) is not the dark background`,
    );
    for (const { at, frame } of frames) {
      const light = shares(frame, CENTRE, DARK).light;
      assert.ok(light < 0.25, `${Math.round(light * 100)}% light at ${at} ms`);
    }
    for (const { at, frame } of frames.filter(({ at }) => at >= resizedAt - recorder.started)) {
      const light = shares(frame, resized, DARK).light;
      assert.ok(
        light < 0.25,
        `${Math.round(light * 100)}% light in the resized window at ${at} ms`,
      );
    }
  });

  test("starts without complaints from the toolkit", async () => {
    const profile = await makeProfile({ HOURLOOM_STARTUP_TRACE: "1" });
    const started = startProgram(ordinaryLaunch(profile));
    try {
      await waitFor("the drawn page", () => started.stderr.includes("first paint"), 120000);
      await sleep(1000);
    } finally {
      started.program.kill("SIGTERM");
    }
    assert.equal(await started.ended, 0);
    assert.doesNotMatch(started.stderr, /-CRITICAL \*\*/);
  });

  test("the page has no browser menu; a text field has its editing menu", async () => {
    const profile = await makeProfile();
    const session = await Session.start(profile);
    try {
      await session.navigate("hourloom://app/signin");
      const field = await waitFor("a text field", () =>
        session.execute(
          `const input = document.querySelector("input");
           if (!input) return null;
           const box = input.getBoundingClientRect();
           return { x: box.x + box.width / 2, y: box.y + box.height / 2 };`,
        ),
      );
      await sleep(500);
      const before = await shownPopups();
      await rightClick(20, 200); // the page's background, beside the form
      await sleep(1000);
      assert.deepEqual(await shownPopups(), before, "a menu opened on the page");

      await rightClick(field.x, field.y);
      const menu = await waitFor("the text field's menu", async () =>
        (await shownPopups()).find((id) => !before.includes(id)),
      );
      assert.ok(menu);
      await run("xdotool", ["key", "Escape"]);
    } finally {
      await session.close();
    }
  });
});
