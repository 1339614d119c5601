// Screenshots of the first screens in the desktop program under Xvfb, the program started with
// LANG=C.UTF-8. Taken by scripts/shots (not part of the suites).
import { beforeAll, expect, it } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PASSWORD, call, newEmail, signIn, signUp } from "../support/account.mjs";
import { ELEMENT, PLAIN_LANGUAGE, desktopProgram } from "./desktop.mjs";
import { COMPUTER_ZONE, PROFILE_ZONE } from "./screens.ts";

const desktop = desktopProgram({ ...PLAIN_LANGUAGE, TZ: COMPUTER_ZONE });
const { run, open, waitForText, element, shoot } = desktop;
let email = "";

beforeAll(async () => {
  email = newEmail();
  await signUp(desktop.origin, email, { timezone: PROFILE_ZONE });
});

async function type(css, text) {
  const field = await element(css);
  await run("arguments[0].value = ''; arguments[0].focus();", [{ [ELEMENT]: field }]);
  await desktop.session.type(field, text);
}

const submit = async () => desktop.session.click(await element("button[type=submit]"));

it("reports the system's language as it stands", async () => {
  expect(await run("return navigator.language;")).toBe("C");
});

desktop.eachLook("screenshots in the desktop program", async ({ name }) => {
  await open("/signin");
  await waitForText("Welcome back to hourloom");
  await run("document.querySelector('input[autocomplete=email]').focus();");
  await shoot(name("signin"));

  await type("input[autocomplete=email]", email);
  await type("input[autocomplete=current-password]", "not the password");
  await submit();
  await waitFor("the banner", () => run("return document.querySelector('[role=alert]') !== null;"));
  await run("document.querySelector('input[autocomplete=current-password]').focus();");
  await shoot(name("signin-error"));

  await open("/verify-email");
  await waitForText("Verifying Email...");
  await shoot(name("verify-email-waiting"));
  await open("/verify-email/not-a-token");
  await waitForText("Verification Failed");
  await shoot(name("verify-email-failed"));

  await open("/signin");
  await type("input[autocomplete=email]", email);
  await type("input[autocomplete=current-password]", PASSWORD);
  await submit();
  await waitForText("Timezone mismatch detected.");
  // The offsets are there although the system's language is one Intl refuses.
  expect(await run("return document.body.innerText;")).toMatch(
    /New York \(GMT-[45]\).*Berlin \(GMT\+[12]\)/,
  );
  await shoot(name("track-timezone-banner"));

  // The welcome screen and the tour are for accounts not yet through onboarding.
  const token = await signIn(desktop.origin, email);
  const onboarded = (done) =>
    call(desktop.origin, "auth/profile/", {
      method: "PATCH",
      token,
      body: JSON.stringify({ onboarding_completed: done }),
    });
  await onboarded(false);
  await open("/onboarding");
  await waitForText("Use Life Areas");
  await shoot(name("onboarding"));
  await desktop.session.navigate("hourloom://app/settings/areas?tour=onboarding&offset=0&total=10");
  await waitFor("the tour's card", () =>
    run("return document.querySelector('[data-guided-tour] [role=dialog]') !== null;"),
  );
  await shoot(name("onboarding-tour-area-card"));
  await onboarded(true);

  await desktop.signOut();
});
