// What the user is told when the program cannot go on as usual (run by scripts/test-shell).
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import {
  activateAction,
  makeProfile,
  ordinaryLaunch,
  sleep,
  startProgram,
  waitFor,
} from "./harness.mjs";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));

describe("a start that cannot go on", () => {
  test("a backend that cannot start is explained in a modal dialog before the program ends", async () => {
    const profile = await makeProfile();
    await writeFile(join(profile.dir, "hourloom"), "a file where the data folder belongs");
    const started = startProgram(ordinaryLaunch(profile));
    try {
      const title = "Hourloom cannot start";
      const dialog = await waitFor(
        "the dialog",
        async () => {
          const { stdout } = await run("wmctrl", ["-l"]);
          return stdout
            .split("\n")
            .find((line) => line.endsWith(title))
            ?.split(" ")[0];
        },
        90000,
      );
      const { stdout: state } = await run("xprop", ["-id", dialog, "_NET_WM_STATE"]);
      assert.match(state, /_NET_WM_STATE_MODAL/);
      await sleep(500);
      assert.equal(started.program.exitCode, null, "the program waits for the user to read it");
      await run("wmctrl", ["-c", title]);
      assert.equal(await started.ended, 1);
      assert.match(started.stderr, /cannot create the data directory .*hourloom/);
    } finally {
      started.program.kill("SIGKILL");
    }
  });
});

describe("a Secret Service that does not answer", () => {
  test("does not hold up Quit", async () => {
    // A bus of its own, where the keyring is stuck: every call to it waits.
    const busDaemon = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const children = [busDaemon];
    try {
      const address = await new Promise((resolve) =>
        busDaemon.stdout.once("data", (chunk) => resolve(String(chunk).trim())),
      );
      const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
      const secrets = spawn("/usr/bin/python3", [join(here, "silent_secrets.py")], {
        env,
        stdio: ["ignore", "pipe", "inherit"],
      });
      children.push(secrets);
      await new Promise((resolve) => secrets.stdout.once("data", resolve));

      const profile = await makeProfile();
      const started = startProgram({
        ...ordinaryLaunch(profile),
        DBUS_SESSION_BUS_ADDRESS: address,
      });
      children.push(started.program);
      // Quit while the reading still waits for the store (the bus gives up on it after 25 s).
      await waitFor("the reading to time out", () =>
        started.stderr.includes("the credential store could not be read"),
      );
      await activateAction(started.program.pid, "quit", env);
      assert.equal(await started.ended, 0);
      assert.doesNotMatch(started.stderr, /did not finish writing in time/);
      assert.match(started.stderr, /the credential store does not answer/);
    } finally {
      for (const child of children.reverse()) child.kill("SIGKILL");
    }
  });
});
