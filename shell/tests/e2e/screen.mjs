// What the X screen shows: frames read by screen_capture.py, kept as RGB samples.
import { execFile, spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));

// A frame of `columns` x `rows` samples, every `step`-th pixel of the screen in each direction.
function frameOf(samples, columns, rows, step) {
  return {
    step,
    columns,
    rows,
    samples,
    // The sampled pixel nearest to screen pixel (x, y), as [r, g, b].
    rgb(x, y) {
      const at = (Math.floor(y / step) * columns + Math.floor(x / step)) * 3;
      return [samples[at], samples[at + 1], samples[at + 2]];
    },
  };
}

// Shares of a rectangle's (sampled) pixels that are light (mean of the channels above 160) and
// that are exactly `colour`.
export function shares(frame, rect, colour) {
  const step = frame.step;
  let light = 0;
  let exact = 0;
  let total = 0;
  for (let y = rect.y; y < rect.y + rect.height; y += step) {
    for (let x = rect.x; x < rect.x + rect.width; x += step) {
      const [r, g, b] = frame.rgb(x, y);
      if ((r + g + b) / 3 > 160) light++;
      if (r === colour[0] && g === colour[1] && b === colour[2]) exact++;
      total++;
    }
  }
  return { light: light / total, exact: exact / total };
}

// Takes frames every ~`interval` ms until `stop()` is called; `frames` holds them with the time
// since `started` (Date.now() when the recording began). `ready` resolves with the first frame.
export function screenRecorder(interval = 50, step = 4) {
  const started = Date.now();
  const frames = [];
  const capture = spawn(
    "/usr/bin/python3",
    [join(here, "screen_capture.py"), String(step), String(interval)],
    {
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  let pending = Buffer.alloc(0);
  let size = null;
  let arrived = () => {};
  capture.stdout.on("data", (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    if (!size && pending.length >= 8) {
      size = { columns: pending.readUInt32LE(0), rows: pending.readUInt32LE(4) };
      pending = pending.subarray(8);
    }
    const record = size ? 8 + size.columns * size.rows * 3 : Infinity;
    while (pending.length >= record) {
      const at = pending.readDoubleLE(0) - started;
      const samples = new Uint8Array(pending.subarray(8, record));
      frames.push({ at, frame: frameOf(samples, size.columns, size.rows, step) });
      pending = pending.subarray(record);
      arrived();
    }
  });
  const ended = new Promise((resolve) => capture.once("exit", resolve));
  // Resolves once a frame taken at `time` (since `started`) or later has arrived.
  const frameFrom = (time) =>
    new Promise((resolve, reject) => {
      arrived = () => frames.at(-1)?.at >= time && resolve();
      ended.then(() => reject(new Error("the screen capture ended")));
      arrived();
    });
  return {
    frames,
    started,
    ready: frameFrom(0),
    // Ends the recording once the screen as it is now has been taken.
    async stop() {
      try {
        await frameFrom(Date.now() - started);
      } finally {
        capture.kill();
        await ended;
      }
    },
  };
}

// The outer rectangle of the top-level window titled `title`, as the X server places it.
export async function windowRect(title) {
  const { stdout } = await run("xwininfo", ["-name", title]);
  const number = (label) => Number(stdout.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: number("Absolute upper-left X"),
    y: number("Absolute upper-left Y"),
    width: number("Width"),
    height: number("Height"),
  };
}
