// Screenshots of the history in the desktop program under Xvfb: the day timeline with a running
// entry and the month list. Taken by scripts/shots (not part of the suites).
import { beforeAll } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { newEmail, signUp } from "../support/account.mjs";
import { timelineApi } from "../support/timeline.ts";
import { desktopProgram } from "./desktop.mjs";
import { PROFILE_ZONE } from "./screens.ts";

const MINUTE = 60_000;

const desktop = desktopProgram({ TZ: PROFILE_ZONE });
const { run, open, waitForText, shoot } = desktop;

beforeAll(async () => {
  const email = newEmail();
  const api = timelineApi(
    desktop.origin,
    await signUp(desktop.origin, email, { timezone: PROFILE_ZONE }),
  );
  const now = Date.now();
  const at = (minutesAgo) => new Date(now - minutesAgo * MINUTE);
  await api.clearSince(at(400));
  const [first, second, third] = await api.trackable();
  await api.create(third.id, at(250), at(160));
  await api.create(second.id, at(140), at(75));
  await api.create(first.id, at(75), at(25));
  await api.start(second.id);

  await desktop.signIn({ email });
});

desktop.eachLook("screenshots of the history in the desktop program", async ({ name }) => {
  // The month shown before is the stored mode: ask for the day.
  await open("/history?mode=day");
  await waitForText("Drag to adjust");
  await shoot(name("history-day"));
  await open("/history?mode=month");
  await waitForText("Month Total");
  await waitFor("the month's days", () =>
    run("return !document.body.innerText.includes('Loading...');"),
  );
  await shoot(name("history-month"));
});
