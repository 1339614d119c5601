// The track screen while an activity runs: 100 activities on the tile grid, one of them
// running, in headless Chromium against the real server. Prints what one second of ticking
// costs (React commits, the components and tiles each commit renders, script time) and what
// fires while the window is minimised (timers, intervals and animation frames per minute).
//   node bench/track_screen.mjs [visible seconds] [hidden seconds]
// Needs build/server/hourloom-server and Debian's Chromium; builds the UI into a temporary
// folder first.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "../e2e/node_modules/playwright-core/index.mjs";
import { PASSWORD, call, newAccount } from "../e2e/support/account.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const visibleSeconds = Number(process.argv[2] ?? 20);
const hiddenSeconds = Number(process.argv[3] ?? 60);
const ACTIVITIES = 100;
const ICONS = ["icon:briefcase", "icon:book", "icon:heart", "icon:music", "icon:code", null];

// Installed before the page's own scripts: counts React commits through the developer-tools
// hook (what each commit rendered), and every timer, interval and frame callback that runs.
function instrument() {
  const stats = {
    commits: 0,
    components: 0,
    tiles: 0,
    fired: {},
  };
  window.__bench = stats;
  const PERFORMED_WORK = 1;
  const RENDERING_TAGS = new Set([0, 11, 15]); // function, forward-ref and simple memo components
  const isTile = (fiber) =>
    fiber.child?.tag === 5 && fiber.child.memoizedProps?.["data-tile"] !== undefined;
  const walk = (fiber) => {
    if (RENDERING_TAGS.has(fiber.tag) && (fiber.flags & PERFORMED_WORK) !== 0) {
      stats.components += 1;
      if (isTile(fiber)) stats.tiles += 1;
    }
    // A child list left as it was belongs to a subtree this commit did not touch.
    if (fiber.alternate && fiber.child === fiber.alternate.child) return;
    for (let child = fiber.child; child; child = child.sibling) walk(child);
  };
  const renderers = new Map();
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    renderers,
    supportsFiber: true,
    inject(renderer) {
      renderers.set(renderers.size + 1, renderer);
      return renderers.size;
    },
    onScheduleFiberRoot() {},
    onCommitFiberRoot(_, fiberRoot) {
      stats.commits += 1;
      walk(fiberRoot.current);
    },
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
    checkDCE() {},
  };

  const count = (kind) => {
    stats.fired[kind] = (stats.fired[kind] ?? 0) + 1;
  };
  const { setTimeout: timeout, setInterval: interval, requestAnimationFrame: frame } = window;
  // The ticker's timer waits for the next whole second, so its delay varies: one bucket.
  const timeoutKind = (delay) => {
    const ms = Math.round(Number(delay) || 0);
    return ms > 0 && ms <= 1002 ? "timeout up to 1 s" : `timeout ${ms} ms`;
  };
  window.setTimeout = (callback, delay, ...rest) =>
    timeout(
      (...args) => {
        count(timeoutKind(delay));
        if (typeof callback === "function") callback(...args);
      },
      delay,
      ...rest,
    );
  window.setInterval = (callback, delay, ...rest) =>
    interval(
      (...args) => {
        count(`interval ${Math.round(Number(delay) || 0)} ms`);
        if (typeof callback === "function") callback(...args);
      },
      delay,
      ...rest,
    );
  window.requestAnimationFrame = (callback) =>
    frame((time) => {
      count("animation frame");
      callback(time);
    });
}

function startServer(uiDir, dataDir) {
  const child = spawn(
    join(root, "build/server/hourloom-server"),
    ["--listen", "127.0.0.1:0", "--data-dir", dataDir, "--serve-ui", uiDir],
    { stdio: ["ignore", "pipe", "ignore"] },
  );
  return new Promise((done, fail) => {
    child.once("exit", (code) => fail(new Error(`hourloom-server exited with ${code}`)));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const match = /^listening on (http:\/\/\S+)/.exec(line);
      if (match) done({ child, origin: match[1].replace(/\/$/, "") });
    });
  });
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const round = (value, digits = 2) => Number(value.toFixed(digits));

const work = mkdtempSync(join(tmpdir(), "hourloom-track-bench-"));
const uiDir = join(work, "ui");
execFileSync(
  join(root, "ui/node_modules/.bin/vite"),
  ["build", "--outDir", uiDir, "--emptyOutDir", "--logLevel", "warn"],
  { cwd: join(root, "ui"), stdio: "inherit" },
);
const { child: server, origin } = await startServer(uiDir, join(work, "data"));
let browser;
let chrome;
try {
  const { email, token } = await newAccount(origin, { prefix: "bench" });
  const post = (path, body) =>
    call(origin, path, { method: "POST", token, body: JSON.stringify(body) });
  await post("auth/clear-all-data/", { confirmation: "delete" });
  const ids = [];
  for (let i = 0; i < ACTIVITIES; i += 1) {
    const created = await post("activities/", {
      name: `Activity ${i + 1}`,
      icon: ICONS[i % ICONS.length],
      icon_color: "#3b82f6",
      parent_id: null,
      trackable: true,
      assignments: [],
      goal:
        i % 3 === 0
          ? {
              goalType: "minimum",
              periodType: "daily",
              targetMinutes: 60,
              customSchedule: null,
            }
          : null,
    });
    ids.push(created.id);
  }
  await post("tile-positions/save/", {
    positions: ids.map((activityId, i) => ({
      activityId,
      col: i % 12,
      row: Math.floor(i / 12),
    })),
  });
  await post("time-tracking/start/", { activity_id: ids[0] });

  // Chromium started here and driven without Playwright's defaults: those keep every page
  // "focused", so a minimised window would never count as hidden.
  chrome = spawn(
    process.env.HOURLOOM_CHROMIUM ?? "/usr/bin/chromium",
    [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
      "--remote-debugging-port=0",
      "--window-size=1600,1000",
      `--user-data-dir=${join(work, "chromium")}`,
      "about:blank",
    ],
    { stdio: ["ignore", "ignore", "pipe"] },
  );
  const endpoint = await new Promise((done) => {
    createInterface({ input: chrome.stderr }).on("line", (line) => {
      const match = /DevTools listening on (ws:\S+)/.exec(line);
      if (match) done(match[1]);
    });
  });
  browser = await chromium.connectOverCDP(endpoint, { noDefaults: true });
  const [context] = browser.contexts();
  await context.addInitScript(instrument);
  const [page] = context.pages();
  await page.goto(`${origin}/signin`);
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign In", exact: true }).click();
  await page.waitForURL(`${origin}/track`);
  await page
    .locator("[data-tile]")
    .nth(ACTIVITIES - 1)
    .waitFor();
  await page.locator('[data-tile][aria-pressed="true"]').waitFor();
  await sleep(3000);

  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const scriptSeconds = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "ScriptDuration")
      .value;
  const reset = () =>
    page.evaluate(() => {
      Object.assign(window.__bench, {
        commits: 0,
        components: 0,
        tiles: 0,
        fired: {},
      });
    });
  const read = () => page.evaluate(() => structuredClone(window.__bench));

  await reset();
  const scriptBefore = await scriptSeconds();
  const started = Date.now();
  await sleep(visibleSeconds * 1000);
  const visible = await read();
  const elapsed = (Date.now() - started) / 1000;
  const scriptAfter = await scriptSeconds();
  const ticks = elapsed; // the clock ticks once a second

  const { windowId } = await cdp.send("Browser.getWindowForTarget");
  await cdp.send("Browser.setWindowBounds", {
    windowId,
    bounds: { windowState: "minimized" },
  });
  await page.waitForFunction(() => document.visibilityState === "hidden", null, {
    timeout: 5000,
  });
  await reset();
  await sleep(hiddenSeconds * 1000);
  const hidden = await read();
  await cdp.send("Browser.setWindowBounds", {
    windowId,
    bounds: { windowState: "normal" },
  });
  await page.waitForFunction(() => document.visibilityState === "visible");

  // The floor: the same screen with nothing running.
  await post("time-tracking/stop/", {});
  await page.locator('[data-tile][aria-pressed="true"]').waitFor({ state: "detached" });
  await sleep(3000);
  await reset();
  const idleScriptBefore = await scriptSeconds();
  const idleStarted = Date.now();
  await sleep(visibleSeconds * 1000);
  const idle = await read();
  const idleElapsed = (Date.now() - idleStarted) / 1000;
  const idleScript = (await scriptSeconds()) - idleScriptBefore;

  // For comparison: what a clock read on every animation frame would cost on this page.
  await page.evaluate(() => {
    window.__loop = true;
    const frame = () => {
      Date.now();
      if (window.__loop) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const loopScriptBefore = await scriptSeconds();
  const loopStarted = Date.now();
  await sleep(visibleSeconds * 1000);
  const loopElapsed = (Date.now() - loopStarted) / 1000;
  const loopScript = (await scriptSeconds()) - loopScriptBefore;
  await page.evaluate(() => {
    window.__loop = false;
  });

  const perMinute = (fired, seconds) =>
    Object.fromEntries(
      Object.entries(fired)
        .sort(([a], [b]) => a.localeCompare(b))
        .map(([kind, times]) => [kind, round((times * 60) / seconds, 1)]),
    );
  const totalPerMinute = (fired, seconds) =>
    round((Object.values(fired).reduce((sum, n) => sum + n, 0) * 60) / seconds, 1);

  console.log(`track screen, ${ACTIVITIES} tiles, one running (${visibleSeconds} s visible)`);
  console.log(`  React commits per second:        ${round(visible.commits / elapsed)}`);
  console.log(`  components rendered per commit:  ${round(visible.components / visible.commits)}`);
  console.log(`  tiles rendered per commit:       ${round(visible.tiles / visible.commits)}`);
  console.log(
    `  script time per tick:            ${round(((scriptAfter - scriptBefore) * 1000) / ticks)} ms`,
  );
  console.log(`  callbacks per minute, visible:   ${totalPerMinute(visible.fired, elapsed)}`);
  console.log(`    ${JSON.stringify(perMinute(visible.fired, elapsed))}`);
  console.log(`nothing running (${visibleSeconds} s visible)`);
  console.log(`  React commits per second:        ${round(idle.commits / idleElapsed)}`);
  console.log(`  script time per second:          ${round((idleScript * 1000) / idleElapsed)} ms`);
  console.log(`  callbacks per minute:            ${totalPerMinute(idle.fired, idleElapsed)}`);
  console.log(`window minimised while running (${hiddenSeconds} s)`);
  console.log(`  React commits:                   ${hidden.commits}`);
  console.log(`  callbacks per minute, hidden:    ${totalPerMinute(hidden.fired, hiddenSeconds)}`);
  console.log(`    ${JSON.stringify(perMinute(hidden.fired, hiddenSeconds))}`);
  console.log(`a clock read on every animation frame, for comparison (${visibleSeconds} s)`);
  console.log(`  script time per second:          ${round((loopScript * 1000) / loopElapsed)} ms`);
} finally {
  await browser?.close();
  for (const child of [chrome, server]) {
    if (!child || child.exitCode !== null) continue;
    const ended = new Promise((done) => child.once("exit", done));
    child.kill("SIGTERM");
    await ended;
  }
  rmSync(work, { recursive: true, force: true, maxRetries: 3 });
}
