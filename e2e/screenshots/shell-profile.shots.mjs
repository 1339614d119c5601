// Screenshots of the profile in the desktop program under Xvfb: the page's top and its end with
// the delete-account card open. Taken by scripts/shots (not part of the suites).
import { beforeAll } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { ELEMENT, PLAIN_LANGUAGE, desktopProgram } from "./desktop.mjs";
import { PROFILE_ZONE } from "./screens.ts";

const desktop = desktopProgram({ ...PLAIN_LANGUAGE, TZ: PROFILE_ZONE });
const { run, shoot } = desktop;

beforeAll(() => desktop.signInNewAccount(PROFILE_ZONE));

desktop.eachLook(
  "profile screenshots in the desktop program",
  async ({ name }) => {
    const { session } = desktop;
    await session.navigate("hourloom://app/profile");
    await waitFor("the profile", () =>
      run("return document.querySelector('main')?.innerText.includes('Email address');"),
    );
    await shoot(name("page"));

    const row = await waitFor("the delete account row", () =>
      run(`return [...document.querySelectorAll("main button[aria-expanded]")]
        .find((button) => button.textContent.startsWith("Delete account")) ?? null;`),
    );
    await session.click(Object.values(row)[0]);
    const confirm = await waitFor("the confirmation field", () =>
      session.find(`input[placeholder='Type "delete" to confirm']`),
    );
    await session.type(confirm, "Delete");
    await run("arguments[0].scrollIntoView({ block: 'end' });", [
      { [ELEMENT]: await session.find("main > div > button:last-child") },
    ]);
    await shoot(name("delete-account"));
  },
  { prefix: "profile-" },
);
