import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

// A string, not a URL object: the test page replaces the URL class with its own.
const UI_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "..");

/** The backend binary: HOURLOOM_SERVER_BIN, relative paths taken from ui/, or the usual build. */
export const SERVER_BIN = resolve(
  UI_DIR,
  process.env.HOURLOOM_SERVER_BIN ?? "../build/server/hourloom-server",
);

export const serverAvailable = existsSync(SERVER_BIN);

/** On CI a missing binary is a failure, not a reason to skip. */
export const serverRequired = ["1", "true"].includes((process.env.CI ?? "").toLowerCase());

export interface RunningServer {
  origin: string;
  dataDir: string;
  /** The key the server signs access tokens with. */
  secretKey(): Promise<string>;
  stop(): Promise<void>;
}

const START_TIMEOUT_MS = 20_000;

function waitForOrigin(child: ChildProcess, errors: () => string): Promise<string> {
  return new Promise((resolveOrigin, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`hourloom-server did not start in time:\n${errors()}`));
    }, START_TIMEOUT_MS);
    const lines = createInterface({ input: child.stdout as NodeJS.ReadableStream });
    lines.on("line", (line) => {
      const match = /^listening on (http:\/\/\S+)/.exec(line);
      if (match?.[1]) {
        clearTimeout(timer);
        resolveOrigin(match[1].replace(/\/$/, ""));
      }
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`hourloom-server exited with ${String(code)}:\n${errors()}`));
    });
  });
}

/** Starts the real backend on a free loopback port with a throw-away data directory. */
export async function startServer(): Promise<RunningServer> {
  if (!serverAvailable) {
    throw new Error(
      `hourloom-server not found at ${SERVER_BIN}; build it (cmake --build build) or set HOURLOOM_SERVER_BIN`,
    );
  }
  const dataDir = await mkdtemp(join(tmpdir(), "hourloom-ui-"));
  const child = spawn(
    SERVER_BIN,
    ["--listen", "127.0.0.1:0", "--data-dir", dataDir, "--no-sample-data"],
    {
      stdio: ["ignore", "pipe", "pipe"],
    },
  );
  let stderr = "";
  child.stderr.on("data", (chunk: Buffer) => {
    stderr += chunk.toString();
  });
  let origin: string;
  try {
    origin = await waitForOrigin(child, () => stderr);
  } catch (error) {
    child.kill("SIGKILL");
    await rm(dataDir, { recursive: true, force: true });
    throw error;
  }

  return {
    origin,
    dataDir,
    secretKey: async () => (await readFile(join(dataDir, "secret.key"), "utf8")).trim(),
    stop: async () => {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once("exit", done));
        child.kill("SIGTERM");
        await exited;
      }
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
