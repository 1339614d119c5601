// The history's day timeline under a drag, and the month list's first draw, in Chromium against
// the real server serving the built UI (build the server and `ui/dist` first).
//   node bench/history_drag.mjs [drags]
// A past day holds 200 entries (pairs that touch, pairs apart); a past month of 31 days holds
// 20 entries a day. Prints the work per drag frame and the month's time to draw.
import { spawn } from "node:child_process";
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { PASSWORD, call, newAccount } from "../e2e/support/account.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const { chromium } = createRequire(join(root, "e2e/package.json"))(
  "playwright-core",
);
const SERVER = resolve(
  root,
  process.env.HOURLOOM_SERVER_BIN ?? "build/server/hourloom-server",
);
const UI_DIST = resolve(root, process.env.HOURLOOM_UI_DIST ?? "ui/dist");
const CHROMIUM = process.env.HOURLOOM_CHROMIUM ?? "/usr/bin/chromium";
const DRAGS = Number(process.argv[2] ?? 5);
// With a name, CPU profiles of the drags and of the warm month draws are written to
// <name>-drag.cpuprofile and <name>-month.cpuprofile, and their busiest functions printed.
const PROFILE = process.env.HOURLOOM_BENCH_CPU_PROFILE;
const FRAMES_PER_DRAG = 60;
const MONTH_RUNS = 5;
const MINUTE = 60_000;

function startServer(dataDir) {
  const child = spawn(
    SERVER,
    ["--listen", "127.0.0.1:0", "--data-dir", dataDir, "--serve-ui", UI_DIST],
    {
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  return new Promise((done, fail) => {
    createInterface({ input: child.stdout }).on("line", (line) => {
      const match = /^listening on (http:\/\/\S+)/.exec(line);
      if (match) done({ child, origin: match[1].replace(/\/$/, "") });
    });
    child.once("exit", (code) =>
      fail(new Error(`hourloom-server exited with ${code}`)),
    );
  });
}

const utcDay = (ms) => new Date(ms).toISOString().slice(0, 10);

/**
 * CPU time (user and system, ms) used so far by every process of the browser started with
 * `profile`: the page's renderer, the raster and GPU work and the browser itself. Unlike wall
 * time it hardly changes when other work shares the machine.
 */
function browserCpuMs(profile) {
  const parents = new Map();
  const ticks = new Map();
  const roots = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (
        readFileSync(`/proc/${entry}/cmdline`, "utf8").includes(
          `--user-data-dir=${profile}`,
        )
      )
        roots.push(Number(entry));
    } catch {
      // ended meanwhile
    }
  }
  let total = 0;
  for (const [pid, used] of ticks) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (roots.includes(at)) {
        total += used;
        break;
      }
    }
  }
  return total * 10; // 100 clock ticks a second
}

function percentile(sorted, p) {
  return sorted[
    Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))
  ];
}

/** The last month with 31 days that lies wholly in the past (UTC). */
function pastLongMonth() {
  const at = new Date();
  for (;;) {
    at.setUTCDate(1);
    at.setUTCMonth(at.getUTCMonth() - 1);
    const days = new Date(
      Date.UTC(at.getUTCFullYear(), at.getUTCMonth() + 1, 0),
    ).getUTCDate();
    if (days === 31) return Date.UTC(at.getUTCFullYear(), at.getUTCMonth(), 1);
  }
}

async function seed(origin) {
  const { email, token } = await newAccount(origin, {
    prefix: "bench",
    onboarded: false,
  });
  const activities = (await call(origin, "activities/", { token })).filter(
    (a) => a.trackable,
  );
  const create = (i, start, minutes) =>
    call(origin, "time-tracking/create-entry/", {
      method: "POST",
      token,
      body: JSON.stringify({
        activity_id: activities[i % activities.length].id,
        start_time: new Date(start).toISOString(),
        end_time: new Date(start + minutes * MINUTE).toISOString(),
      }),
    });

  // The drag day: 100 pairs of touching 5-minute entries, 2 minutes between pairs.
  const dayStart =
    Date.UTC(
      new Date().getUTCFullYear(),
      new Date().getUTCMonth(),
      new Date().getUTCDate(),
    ) -
    200 * 86_400_000;
  for (let pair = 0; pair < 100; pair++) {
    const at = dayStart + 10 * MINUTE + pair * 12 * MINUTE;
    await create(2 * pair, at, 5);
    await create(2 * pair + 1, at + 5 * MINUTE, 5);
  }
  // The month: 20 entries of 30 minutes a day, 20 minutes apart.
  const monthStart = pastLongMonth();
  const requests = [];
  for (let day = 0; day < 31; day++) {
    for (let i = 0; i < 20; i++) {
      requests.push(() =>
        create(
          day + i,
          monthStart + day * 86_400_000 + (60 + i * 50) * MINUTE,
          30,
        ),
      );
    }
  }
  for (let i = 0; i < requests.length; i += 8)
    await Promise.all(requests.slice(i, i + 8).map((run) => run()));
  return {
    email,
    dragDay: utcDay(dayStart),
    monthDay: utcDay(monthStart + 14 * 86_400_000),
  };
}

/** One drag of a free end: FRAMES_PER_DRAG pointer moves, one a frame, each a new offset. */
function dragInPage(count) {
  return new Promise((done) => {
    const handles = [
      ...document.querySelectorAll('button[aria-label^="Adjust the end of "]'),
    ];
    const handle = handles[Math.floor(handles.length / 2)];
    handle.scrollIntoView({ block: "center" });
    const box = handle.getBoundingClientRect();
    const x = box.left + box.width / 2;
    const y0 = box.top + box.height / 2;
    const pointer = (type, y) =>
      new PointerEvent(type, {
        bubbles: true,
        clientX: x,
        clientY: y,
        pointerId: 1,
        pointerType: "mouse",
        button: 0,
        buttons: 1,
        isPrimary: true,
      });
    handle.dispatchEvent(pointer("pointerdown", y0));

    // Blocks whose content changed in a frame: a redraw of a block that shows nothing new
    // changes nothing in the document, so this counts what the frame drew anew.
    let touched = new Set();
    const note = (records) => {
      for (const record of records) {
        const node =
          record.target.nodeType === 1
            ? record.target
            : record.target.parentElement;
        const block = node?.closest("[data-entry-id]");
        if (block) touched.add(block.dataset.entryId);
      }
    };
    const observer = new MutationObserver(note);
    observer.observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });

    const renders = [];
    const times = [];
    const frames = [];
    const blocks = [];
    const channel = new MessageChannel();
    let step = 0;
    const next = () => {
      step += 1;
      // Registered before the move, this callback runs first in the frame.
      let began = 0;
      requestAnimationFrame(() => {
        began = performance.now();
      });
      // Up and down by a pixel or two: the end moves 30 s a pixel and never meets a limit.
      const y = y0 - (step % 2 === 0 ? 2 : 1);
      window.dispatchEvent(pointer("pointermove", y));
      requestAnimationFrame(() => {
        // The timeline's own frame callback has run: add the style and layout it caused.
        renders.push(performance.now() - began);
        void document.body.offsetHeight;
        times.push(performance.now() - began);
        note(observer.takeRecords());
        blocks.push(touched.size);
        touched = new Set();
        // The next task runs once the frame is painted.
        channel.port1.onmessage = () => {
          frames.push(performance.now() - began);
          if (step < count) {
            next();
            return;
          }
          observer.disconnect();
          window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
          window.dispatchEvent(pointer("pointerup", y0));
          done({ renders, times, frames, blocks });
        };
        channel.port2.postMessage(0);
      });
    };
    next();
  });
}

function printBusiest(what, profile) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const counts = new Map();
  for (const sample of profile.samples)
    counts.set(sample, (counts.get(sample) ?? 0) + 1);
  for (const [id, count] of counts) {
    const { functionName, url, lineNumber } = byId.get(id).callFrame;
    const key = `${functionName || "(anonymous)"} ${url.split("/").pop()}:${lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + count);
  }
  const total = profile.samples.length;
  console.log(`busiest functions of the ${what} (self samples):`);
  for (const [key, count] of [...self]
    .sort((a, b) => b[1] - a[1])
    .slice(0, 20)) {
    console.log(
      `  ${((100 * count) / total).toFixed(1).padStart(5)} %  ${key}`,
    );
  }
}

async function main() {
  const dataDir = mkdtempSync(join(tmpdir(), "hourloom-bench-"));
  const profile = mkdtempSync(join(tmpdir(), "hourloom-bench-chromium-"));
  const { child, origin } = await startServer(dataDir);
  let context;
  try {
    console.log("seeding 200 entries on one day and 620 over a month...");
    const { email, dragDay, monthDay } = await seed(origin);
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
      ],
      viewport: { width: 1600, height: 1000 },
      timezoneId: "UTC",
    });
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(`${origin}/signin`);
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Sign In", exact: true }).click();
    await page.waitForURL(`${origin}/track`);

    await page.goto(`${origin}/history?date=${dragDay}`);
    await page.getByText("200 entries • Drag to adjust").waitFor();
    const renders = [];
    const times = [];
    const frames = [];
    const blocks = [];
    const cdp = PROFILE ? await context.newCDPSession(page) : null;
    const profileStart = async () => {
      if (!cdp) return;
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
      await cdp.send("Profiler.start");
    };
    const profileStop = async (what) => {
      if (!cdp) return;
      const { profile } = await cdp.send("Profiler.stop");
      writeFileSync(`${PROFILE}-${what}.cpuprofile`, JSON.stringify(profile));
      printBusiest(what, profile);
    };
    await profileStart();
    const cpuBefore = browserCpuMs(profile);
    for (let drag = 0; drag < DRAGS; drag++) {
      const result = await page.evaluate(dragInPage, FRAMES_PER_DRAG);
      renders.push(...result.renders);
      times.push(...result.times);
      frames.push(...result.frames);
      blocks.push(...result.blocks);
    }
    await profileStop("drag");
    const cpuPerFrame = (browserCpuMs(profile) - cpuBefore) / frames.length;
    renders.sort((a, b) => a - b);
    times.sort((a, b) => a - b);
    frames.sort((a, b) => a - b);
    blocks.sort((a, b) => a - b);
    const ms = (value) => `${value.toFixed(2)} ms`;
    console.log(
      `drag frames (${times.length} in ${DRAGS} drags, 200 entries on the day):`,
    );
    const spread = (sorted) =>
      `p50 ${ms(percentile(sorted, 50))}, p95 ${ms(percentile(sorted, 95))}, max ${ms(sorted.at(-1))}`;
    console.log(
      `  browser CPU time per frame (all its processes): ${ms(cpuPerFrame)}`,
    );
    console.log(`  render (script):          ${spread(renders)}`);
    console.log(`  render, style and layout: ${spread(times)}`);
    console.log(`  whole frame with paint:   ${spread(frames)}`);
    console.log(
      `  blocks drawn anew per frame: median ${percentile(blocks, 50)}, max ${blocks.at(-1)}`,
    );

    // The month: cold (30 more days asked for, four at a time) from the day view of one of its
    // days, then warm (all in the store) from the week view. Each runs from the click on the
    // mode to the first paint with all 620 rows, inside the page.
    const openMenu = (from) =>
      page.getByRole("button", { name: `Period: ${from}` }).click();
    const drawMonth = async () => {
      const cpu = browserCpuMs(profile);
      const wall = await page.evaluate(
        () =>
          new Promise((done) => {
            const item = [
              ...document.querySelectorAll('[role="menuitemradio"]'),
            ].find((candidate) => candidate.textContent === "Month");
            const started = performance.now();
            item.click();
            const check = () => {
              const rows = document.querySelectorAll(
                'button[aria-label^="Edit in day view: "]',
              ).length;
              if (rows < 620) {
                requestAnimationFrame(check);
                return;
              }
              const painted = new MessageChannel();
              painted.port1.onmessage = () => done(performance.now() - started);
              painted.port2.postMessage(0);
            };
            requestAnimationFrame(check);
          }),
      );
      return { wall, cpu: browserCpuMs(profile) - cpu };
    };
    await page.goto(`${origin}/history?date=${monthDay}`);
    await page.getByText(/entries • Drag to adjust/).waitFor();
    await openMenu("Day");
    const cold = await drawMonth();
    const warm = [];
    const warmCpu = [];
    await profileStart();
    for (let run = 0; run < MONTH_RUNS; run++) {
      await openMenu("Month");
      await page.getByRole("menuitemradio", { name: "Week" }).click();
      await page.getByText("Week Total").waitFor();
      await openMenu("Week");
      const { wall, cpu } = await drawMonth();
      warm.push(wall);
      warmCpu.push(cpu);
    }
    await profileStop("month");
    warm.sort((a, b) => a - b);
    warmCpu.sort((a, b) => a - b);
    console.log(
      "month of 31 days x 20 entries (620 rows), click to first full paint:",
    );
    console.log(
      `  cold (30 days fetched): ${ms(cold.wall)} (browser CPU ${ms(cold.cpu)})`,
    );
    console.log(
      `  warm (from the store), median of ${MONTH_RUNS}: ${ms(percentile(warm, 50))} (browser CPU ${ms(percentile(warmCpu, 50))})`,
    );
  } finally {
    await context?.close();
    child.kill("SIGTERM");
    rmSync(dataDir, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
}

await main();
