// What the desktop program's screenshot scripts share: the program with a fresh profile, the
// page helpers they drive it with, the picture itself, and the run of a script's screens in
// each theme at each window size.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";
import { signInThroughForm } from "../../shell/tests/e2e/account.mjs";
import { freshProgram, sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { newAccount } from "../support/account.mjs";
import { OUT_DIR, SIZES, THEMES, atRestScript, shotName } from "./screens.ts";

export const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// The system's language reported as "C". LANGUAGE would outrank LANG, so it is left out: a
// variable whose value is undefined does not reach the program's environment.
export const PLAIN_LANGUAGE = { LANG: "C.UTF-8", LC_ALL: "C.UTF-8", LANGUAGE: undefined };

/**
 * The program one script takes its pictures of, started with a fresh profile (`env` added to
 * its environment) before the script's tests and ended after them. `session`, `profile` and
 * `origin` (where its backend listens, as it published it) are there once it has started; the
 * helpers drive that session.
 */
export function desktopProgram(env = {}) {
  const program = {
    profile: null,
    session: null,
    origin: "",

    run: (script, args = []) => program.session.execute(script, args),

    present: (css) => program.run("return document.querySelector(arguments[0]) !== null;", [css]),

    /** Loads `path` of the program and waits for it; its query counts only when one is given. */
    async open(path) {
      await program.session.navigate(`hourloom://app${path}`);
      const shown = path.includes("?")
        ? "location.pathname + location.search"
        : "location.pathname";
      await waitFor(path, async () => (await program.run(`return ${shown};`)) === path);
    },

    async waitForText(text) {
      await waitFor(`"${text}"`, () =>
        program.run("return document.body.innerText.includes(arguments[0]);", [text]),
      );
    },

    /** The element, once the page has drawn it. */
    async element(css) {
      await waitFor(css, () => program.present(css));
      return program.session.find(css);
    },

    /** Signs `account` ({ email, onboarded }) in through the program's form. */
    signIn: (account) => signInThroughForm(program.session, account),

    /**
     * Makes an account in `zone` with the sample data, through onboarding unless `onboarded` is
     * false, and signs it in through the program's form; its address.
     */
    async signInNewAccount(zone, { onboarded = true } = {}) {
      const account = await newAccount(program.origin, { timezone: zone, onboarded });
      await program.signIn(account);
      return account.email;
    },

    async signOut() {
      await program.open("/track");
      await program.session.click(await program.element("button[aria-label='Sign Out']"));
      await waitFor("/signin", async () => (await program.session.path()) === "/signin");
    },

    /** Takes the picture once the page is at rest (see atRestScript). */
    async shoot(file, { settleScroll = false } = {}) {
      await program.session.executeAsync(atRestScript({ settleScroll }));
      // The web view's snapshot lags the page's own frames a little after a navigation or a
      // resize.
      await sleep(500);
      const png = await program.session.command("GET", "/screenshot");
      await writeFile(join(OUT_DIR, file), Buffer.from(png, "base64"));
    },

    /**
     * A test for each theme at each window size, named `title`: the window takes the size and
     * the page stores the theme (the next page shown wears it), then `screens` takes the
     * pictures, each file named by `name(screen)` with `prefix` before the screen.
     */
    eachLook(title, screens, { prefix = "", timeout } = {}) {
      describe(title, () => {
        for (const theme of THEMES) {
          for (const size of SIZES) {
            it(
              `${theme} at ${size.width}x${size.height}`,
              async () => {
                await program.session.setWindowRect({ width: size.width, height: size.height });
                await program.run("localStorage.setItem('theme', arguments[0]);", [theme]);
                const name = (screen) => shotName("shell", theme, size, `${prefix}${screen}`);
                await screens({ theme, size, name });
              },
              timeout,
            );
          }
        }
      });
    },
  };

  beforeAll(async () => {
    await mkdir(OUT_DIR, { recursive: true });
    Object.assign(program, await freshProgram(env));
  });
  afterAll(() => program.session?.close());
  return program;
}
