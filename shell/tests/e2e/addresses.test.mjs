// The program's own addresses (hourloom://app/...): the links in the embedded backend's mails,
// shown as desktop notifications, and addresses handed to the program by the desktop (run by
// scripts/test-shell).
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { readFile, readdir } from "node:fs/promises";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { PASSWORD } from "../../../e2e/support/account.mjs";
import {
  BINARY,
  Session,
  activateAction,
  freshProgram,
  makeProfile,
  programPid,
  sleep,
  waitFor,
} from "./harness.mjs";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));

// The session bus connection of the program with process id `pid`.
async function busName(pid) {
  const dbus = ["--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus"];
  const call = (...args) => run("gdbus", ["call", "--session", ...dbus, "--method", ...args]);
  const { stdout } = await call("org.freedesktop.DBus.ListNames");
  for (const name of stdout.match(/':[0-9.]+'/g).map((quoted) => quoted.slice(1, -1))) {
    const owner = await call("org.freedesktop.DBus.GetConnectionUnixProcessID", name).catch(
      () => null,
    );
    if (owner?.stdout.includes(`(uint32 ${pid},)`)) return name;
  }
  throw new Error(`process ${pid} has no session bus connection`);
}

// What the desktop does when the user opens an address the program handles.
async function openAddress(pid, address) {
  await run("gdbus", [
    "call",
    "--session",
    "--dest",
    await busName(pid),
    "--object-path",
    "/app/hourloom/Hourloom",
    "--method",
    "org.freedesktop.Application.Open",
    `[${JSON.stringify(address).replaceAll('"', "'")}]`,
    "{}",
  ]);
}

describe("mail from the embedded backend", () => {
  let notifications;
  let log;
  before(async () => {
    log = join((await makeProfile()).dir, "notifications.jsonl");
    notifications = spawn("/usr/bin/python3", [join(here, "notifications.py"), log], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    await new Promise((resolve, reject) => {
      notifications.stdout.once("data", resolve);
      notifications.once("exit", (code) => reject(new Error(`the stand-in ended (${code})`)));
    });
  });
  after(() => notifications.kill());

  const shown = async () =>
    (await readFile(log, "utf8").catch(() => ""))
      .split("\n")
      .filter(Boolean)
      .map((line) => JSON.parse(line));

  test("shows each outbox mail as a notification whose action opens its link in the program", async () => {
    const { profile, session, origin } = await freshProgram();
    try {
      const email = `mail-${Date.now()}@example.com`;
      const signedUp = await session.executeAsync(
        `const answer = await fetch(__HOURLOOM__.config.backendOrigin + "/api/auth/signup/", {
           method: "POST",
           headers: { "Content-Type": "application/json" },
           body: JSON.stringify({ email: args[0], password: args[1], password_confirm: args[1],
                                  turnstile_token: "t" }),
         });
         return { status: answer.status, body: await answer.json() };`,
        [email, PASSWORD],
      );
      assert.equal(signedUp.status, 201, JSON.stringify(signedUp.body));

      const [notification] = await waitFor("the notification", async () => {
        const found = await shown();
        return found.length > 0 && found;
      });
      assert.equal(notification.summary, "Confirm your e-mail address for Hourloom");
      assert.match(notification.body, new RegExp(email.replace(".", "\\.")));
      assert.ok(notification.actions.includes("default"), JSON.stringify(notification.actions));

      // The link in the written mail is the program's own address, the same at every start.
      const outbox = join(profile.dir, "outbox");
      const [mail] = await readdir(outbox);
      const link = (await readFile(join(outbox, mail), "utf8")).match(/hourloom:\/\/app\/\S+/)?.[0];
      assert.match(link ?? "", /^hourloom:\/\/app\/verify-email\/[\w-]+$/);

      const pid = programPid(session);
      await activateAction(pid, "hide");
      await waitFor(
        "a hidden window",
        async () => (await session.execute("return document.visibilityState;")) === "hidden",
      );
      await run("gdbus", [
        "call",
        "--session",
        "--dest",
        "org.freedesktop.Notifications",
        "--object-path",
        "/org/freedesktop/Notifications",
        "--method",
        "app.hourloom.NotificationsProbe.Invoke",
        String(notification.id),
        "default",
      ]);
      // The verification screen takes the token from the address, confirms it and drops it.
      await waitFor("the shown, verified account", async () => {
        const state = await session.execute(
          "return [document.visibilityState, location.pathname, document.body.innerText];",
        );
        return state[0] === "visible" && state[1] === "/verify-email" && state;
      });
      const account = await fetch(`${origin}/api/auth/profile/`, {
        headers: { Authorization: `Bearer ${signedUp.body.tokens.access}` },
      });
      assert.equal((await account.json()).user.is_email_verified, true);
    } finally {
      await session.close();
    }
  });
});

describe("addresses handed to the program", () => {
  test("opens its own addresses in the main window and refuses any other", async () => {
    const { profile, session } = await freshProgram();
    try {
      const pid = programPid(session);
      await openAddress(pid, "hourloom://app/forgot-password?from=mail");
      await waitFor(
        "the opened address",
        async () => (await session.url()) === "hourloom://app/forgot-password?from=mail",
      );
      await session.execute("window.keptState = 1;");
      for (const foreign of [
        `http://127.0.0.1:9/forgot-password`,
        "hourloom://elsewhere/signup",
        "hourloom://user@app/signup",
        "file:///etc/passwd",
      ]) {
        await openAddress(pid, foreign);
      }
      await sleep(1000);
      assert.equal(await session.execute("return window.keptState;"), 1, "the same page");
      assert.equal(await profile.browserLog(), "", "nothing went to the browser");
    } finally {
      await session.close();
    }
  });

  test("a start with an address opens there; a start with another address is refused", async () => {
    const profile = await makeProfile();
    const session = await Session.start(profile, BINARY, ["hourloom://app/signup"]);
    try {
      await waitFor("the address", async () => (await session.path()) === "/signup");
    } finally {
      await session.close();
    }
    const refused = await new Promise((resolve) => {
      const child = spawn(BINARY, ["--automation", "https://example.org/"], {
        env: profile.env,
        stdio: ["ignore", "ignore", "pipe"],
      });
      let stderr = "";
      child.stderr.on("data", (chunk) => (stderr += chunk));
      child.on("exit", (code) => resolve({ code, stderr }));
    });
    assert.equal(refused.code, 2);
    assert.match(
      refused.stderr,
      /only opens its own addresses \(hourloom:\/\/app\/\.\.\.\), not "https:\/\/example\.org\/"/,
    );
  });
});
