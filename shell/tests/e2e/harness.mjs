// Drives the real program through WebKitWebDriver: one driver and one program per profile.
import { spawn, execFile } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { mkdtemp, readFile, writeFile, chmod } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";

export const BINARY = process.env.HOURLOOM_SHELL_BINARY;
if (!BINARY) throw new Error("HOURLOOM_SHELL_BINARY must name the hourloom program");

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const run = promisify(execFile);

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// `timeout` only guards against a hang: a machine under load may take long to start a program.
export async function waitFor(what, check, timeout = 60000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${String(last)})`);
    await sleep(100);
  }
}

// A profile: its own data directory, the backend port it asks for and a $BROWSER that writes
// down what it got. Where the backend really listens is what the program publishes after each
// start (Session.backendOrigin): a restart may find the port still taken.
export async function makeProfile(extraEnv = {}) {
  const dir = await mkdtemp(join(tmpdir(), "hourloom-e2e-"));
  const browserLog = join(dir, "browser.log");
  const browser = join(dir, "browser.sh");
  await writeFile(browser, `#!/bin/sh\necho "$1" >> '${browserLog}'\n`);
  await chmod(browser, 0o755);
  const port = await freePort();
  return {
    dir,
    port,
    env: {
      ...process.env,
      HOURLOOM_AUTOMATION_DATA_DIR: dir,
      HOURLOOM_AUTOMATION_BACKEND_PORT: String(port),
      BROWSER: browser,
      ...extraEnv,
    },
    async browserLog() {
      return readFile(browserLog, "utf8").catch(() => "");
    },
  };
}

// The environment of a launch by the user (the single instance of the session), with its
// folders in the profile's: the data folder is `${profile.dir}/hourloom`.
export function ordinaryLaunch(profile) {
  const env = {
    ...profile.env,
    XDG_DATA_HOME: profile.dir,
    XDG_CACHE_HOME: join(profile.dir, "cache"),
  };
  delete env.HOURLOOM_AUTOMATION_DATA_DIR;
  return env;
}

// Runs the program outside WebDriver; `stderr` grows as it writes, `ended` gives the exit
// status (or the signal).
export function startProgram(env, args = [], binary = BINARY) {
  const program = spawn(binary, args, {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  const started = { program, stderr: "" };
  program.stderr.on("data", (chunk) => (started.stderr += chunk));
  started.ended = new Promise((resolve) =>
    program.once("exit", (code, signal) => resolve(code ?? signal)),
  );
  return started;
}

export async function secret(profile, name) {
  try {
    const { stdout } = await run("secret-tool", ["lookup", "name", name, "profile", profile.dir]);
    return stdout;
  } catch (error) {
    if (error.stderr) throw new Error(`secret-tool: ${error.stderr}`);
    return null; // no such item
  }
}

// The program WebDriver started: the driver's child.
export function programPid(session) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, "utf8").split(") ")[1].split(" ");
      if (Number(fields[1]) === session.driver.pid) return Number(entry);
    } catch {
      // the process ended meanwhile
    }
  }
  return null;
}

// The direct children of process `pid`: their ids, short names and states ("Z": ended).
export function childProcesses(pid) {
  const children = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const [state, parent] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      if (Number(parent) === pid) children.push({ pid: Number(entry), name, state });
    } catch {
      // the process ended meanwhile
    }
  }
  return children;
}

// Activates an application action ("show", "hide", "quit": the tray's items) of the program
// with process id `pid` over the session bus (the one of `env`), as the tray menu does.
export async function activateAction(pid, action, env = process.env) {
  const bus = (...args) => run("gdbus", ["call", "--session", "--timeout", "5", ...args], { env });
  const dbus = ["--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus"];
  const { stdout } = await bus(...dbus, "--method", "org.freedesktop.DBus.ListNames");
  for (const name of stdout.match(/':[0-9.]+'/g).map((quoted) => quoted.slice(1, -1))) {
    try {
      const owner = await bus(
        ...dbus,
        "--method",
        "org.freedesktop.DBus.GetConnectionUnixProcessID",
        name,
      );
      if (!owner.stdout.includes(`(uint32 ${pid},)`)) continue;
      await bus(
        "--dest",
        name,
        "--object-path",
        "/app/hourloom/Hourloom",
        "--method",
        "org.gtk.Actions.Activate",
        action,
        "[]",
        "{}",
      );
      return;
    } catch {
      // not the application's own connection
    }
  }
  throw new Error(`no application actions found for process ${pid}`);
}

export class Session {
  // Starts the program `binary` with --automation and `args`.
  static async start(profile, binary = BINARY, args = []) {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      env: profile.env,
      stdio: ["ignore", "ignore", "inherit"],
    });
    const base = `http://127.0.0.1:${port}`;
    const session = new Session(base, driver);
    try {
      await waitFor("WebKitWebDriver", async () => (await fetch(`${base}/status`)).ok);
      const created = await session.request("POST", "/session", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": {
              binary,
              args: ["--automation", ...args],
            },
          },
        },
      });
      session.id = created.sessionId;
    } catch (error) {
      await session.close(); // the driver goes with a session it could not start
      throw error;
    }
    return session;
  }

  constructor(base, driver) {
    this.base = base;
    this.driver = driver;
    this.id = null;
  }

  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    }
    return answer.value;
  }

  command(method, path, body) {
    return this.request(method, `/session/${this.id}${path}`, body);
  }

  url() {
    return this.command("GET", "/url");
  }

  navigate(url) {
    return this.command("POST", "/url", { url });
  }

  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  // `script` is the body of an async function; its result is the answer.
  executeAsync(script, args = []) {
    const body = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${script} })(...Array.from(arguments).slice(0, -1))
        .then(done, (error) => done({ thrown: String(error) }));`;
    return this.command("POST", "/execute/async", { script: body, args });
  }

  // The backend origin the running program published to its page.
  backendOrigin() {
    return waitFor("the published backend origin", () =>
      this.execute("return window.__HOURLOOM__?.config.backendOrigin;"),
    );
  }

  async path() {
    return new URL(await this.url()).pathname;
  }

  async find(css) {
    const found = await this.command("POST", "/element", {
      using: "css selector",
      value: css,
    });
    return found[ELEMENT];
  }

  async findAll(css) {
    const found = await this.command("POST", "/elements", {
      using: "css selector",
      value: css,
    });
    return found.map((element) => element[ELEMENT]);
  }

  type(element, text) {
    return this.command("POST", `/element/${element}/value`, { text });
  }

  click(element) {
    return this.command("POST", `/element/${element}/click`, {});
  }

  switchToFrame(index) {
    return this.command("POST", "/frame", { id: index });
  }

  switchToTop() {
    return this.command("POST", "/frame", { id: null });
  }

  windowRect() {
    return this.command("GET", "/window/rect");
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  async close() {
    try {
      if (this.id) await this.command("DELETE", "");
    } catch {
      // the program may already be gone
    }
    this.driver.kill("SIGTERM");
    await new Promise((resolve) => {
      if (this.driver.exitCode !== null) resolve();
      else this.driver.once("exit", resolve);
    });
  }
}

// The program started with a fresh profile (`extraEnv` added to its environment) and its first
// page loaded: the profile, the session and where the program's backend listens.
export async function freshProgram(extraEnv = {}) {
  const profile = await makeProfile(extraEnv);
  const session = await Session.start(profile);
  try {
    const origin = await session.backendOrigin();
    await waitFor("the page", async () => (await session.url()).startsWith("hourloom://app/"));
    return { profile, session, origin };
  } catch (error) {
    await session.close();
    throw error;
  }
}
