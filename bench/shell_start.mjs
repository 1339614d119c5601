// Start-up benchmark of the desktop program against a bare WebKitGTK window (the floor); run
// it through bench/shell_start.sh, which provides the desktop session.
//   node shell_start.mjs <hourloom> <hourloom_bare_webview> [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [shell, floor, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 10);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Both programs keep their data in a profile of their own, kept across runs like a user's.
const home = mkdtempSync(join(tmpdir(), "hourloom-bench-"));
const env = {
  ...process.env,
  XDG_DATA_HOME: join(home, "data"),
  XDG_CACHE_HOME: join(home, "cache"),
  HOURLOOM_STARTUP_TRACE: "1",
};

function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = Number(readFileSync(`/proc/${entry}/stat`, "utf8").split(") ")[1].split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // ended meanwhile
    }
  }
  const all = [root];
  for (let i = 0; i < all.length; ++i) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKiB(pid) {
  try {
    const match = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+) kB/m);
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// One cold start: process start to the paint marks, and optionally PSS 10 s after start.
async function start(binary, measurePss) {
  const started = Date.now();
  const child = spawn(binary, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const marks = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`${binary}: no paint mark in 30 s`)), 30000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/first paint ([\d.]+) route ([\d.]+) (\S+)/);
      if (found) {
        clearTimeout(timer);
        resolve({
          paint: Number(found[1]) - started,
          route: Number(found[2]) - started,
          path: found[3],
        });
      }
    });
  });
  let pss = null;
  if (measurePss) {
    await sleep(Math.max(0, started + 10000 - Date.now()));
    pss = descendants(child.pid).reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024;
  }
  child.kill("SIGTERM");
  await exited;
  return { ...marks, pss };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const programs = { floor, shell };
const results = { floor: [], shell: [] };
for (const name of Object.keys(programs)) await start(programs[name], false); // first-run set-up
for (let i = 0; i < runs; ++i) {
  for (const name of Object.keys(programs)) results[name].push(await start(programs[name], false));
}
const pss = {};
for (const name of Object.keys(programs)) pss[name] = (await start(programs[name], true)).pss;

const row = (label, floorValue, shellValue, unit) =>
  console.log(
    `${label.padEnd(36)} floor ${floorValue.toFixed(1).padStart(7)} ${unit}   ` +
      `shell ${shellValue.toFixed(1).padStart(7)} ${unit}   ratio ${(shellValue / floorValue).toFixed(2)}`,
  );
console.log(
  `cold starts: ${runs} per program, medians; paths shown: ` +
    `floor ${results.floor[0].path}, shell ${results.shell[0].path}`,
);
const paint = (name) => median(results[name].map((r) => r.paint));
const route = (name) => median(results[name].map((r) => r.route));
row("start to first contentful paint", paint("floor"), paint("shell"), "ms");
row("start to /signin drawn", route("floor"), route("shell"), "ms");
row("PSS of all processes 10 s after start", pss.floor, pss.shell, "MB");
console.log(`aims: start within 1.5x the floor; shell PSS under 150 MB`);
