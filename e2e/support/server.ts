import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

/** The backend binary: HOURLOOM_SERVER_BIN (relative to the repository) or the usual build. */
export const SERVER_BIN = resolve(
  ROOT,
  process.env.HOURLOOM_SERVER_BIN ?? "build/server/hourloom-server",
);
export const UI_DIST = resolve(ROOT, process.env.HOURLOOM_UI_DIST ?? "ui/dist");

const START_TIMEOUT_MS = 20_000;

export interface RunningServer {
  origin: string;
  port: number;
  dataDir: string;
  /** Ends the process at once, as a crash would; the data directory stays. */
  kill(): Promise<void>;
  /** Starts the server again on the same port with the same data. */
  restart(): Promise<void>;
  /** Stops it cleanly and removes its data. */
  stop(): Promise<void>;
}

function launch(listen: string, dataDir: string): Promise<{ child: ChildProcess; origin: string }> {
  const child = spawn(
    SERVER_BIN,
    ["--listen", listen, "--data-dir", dataDir, "--serve-ui", UI_DIST],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  let stderr = "";
  child.stderr?.on("data", (chunk: Buffer) => {
    stderr += chunk.toString();
  });
  return new Promise((resolveStart, reject) => {
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`hourloom-server did not start in time:\n${stderr}`));
    }, START_TIMEOUT_MS);
    const lines = createInterface({ input: child.stdout as NodeJS.ReadableStream });
    lines.on("line", (line) => {
      const match = /^listening on (http:\/\/\S+)/.exec(line);
      if (match?.[1]) {
        clearTimeout(timer);
        resolveStart({ child, origin: match[1].replace(/\/$/, "") });
      }
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`hourloom-server exited with ${String(code)}:\n${stderr}`));
    });
    child.once("error", (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });
}

function exited(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => child.once("exit", () => done()));
}

/** The real backend serving the built UI, on a free loopback port with throw-away data. */
export async function startServer(): Promise<RunningServer> {
  if (!existsSync(SERVER_BIN)) throw new Error(`hourloom-server not found at ${SERVER_BIN}`);
  if (!existsSync(join(UI_DIST, "index.html"))) throw new Error(`No built UI at ${UI_DIST}`);
  const dataDir = await mkdtemp(join(tmpdir(), "hourloom-e2e-"));
  let { child, origin } = await launch("127.0.0.1:0", dataDir);
  const port = Number(new URL(origin).port);

  return {
    origin,
    port,
    dataDir,
    async kill() {
      child.kill("SIGKILL");
      await exited(child);
    },
    async restart() {
      ({ child, origin } = await launch(`127.0.0.1:${String(port)}`, dataDir));
    },
    async stop() {
      child.kill("SIGTERM");
      await exited(child);
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
