// Screenshots of the track screen in the desktop program under Xvfb: each view with a running
// tile and goals in each status colour, and fullscreen's two pages. Taken by scripts/shots (not
// part of the suites).
import { beforeAll } from "vitest";
import { sleep, waitFor } from "../../shell/tests/e2e/harness.mjs";
import { desktopProgram } from "./desktop.mjs";
import { prepareTrackAccount, zoneWithRoom } from "./trackAccount.ts";

const ESCAPE = "\uE00C";
const ARROW_RIGHT = "\uE014";
// The tiles come last: fullscreen is taken from them.
const VIEWS = [
  ["tree", "Tree"],
  ["areas", "By Area"],
  ["alphabetical", "A-Z"],
  ["tiles", "Tiles"],
];

const zone = zoneWithRoom();
const desktop = desktopProgram({ TZ: zone });
const { run, present, shoot } = desktop;

async function pressKey(value) {
  await desktop.session.command("POST", "/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value },
          { type: "keyUp", value },
        ],
      },
    ],
  });
}

beforeAll(async () => {
  await desktop.signIn({ email: await prepareTrackAccount(desktop.origin, zone) });
});

desktop.eachLook(
  "screenshots of the track screen in the desktop program",
  async ({ name }) => {
    for (const [view, label] of VIEWS) {
      await run("localStorage.setItem('activities-view-mode', arguments[0]);", [view]);
      await desktop.session.navigate("hourloom://app/track");
      await waitFor(label, () => present(`button[aria-label="View: ${label}"]`));
      await waitFor("the running activity", () => present('button[aria-pressed="true"]'));
      // Two ticks, so that the running clock has moved.
      await sleep(2100);
      await shoot(name(view));
    }

    await desktop.session.click(await desktop.session.find('button[aria-label="Fullscreen"]'));
    await waitFor("full screen", () =>
      run("return innerWidth === screen.width && innerHeight === screen.height;"),
    );
    await shoot(name("fullscreen"));
    await pressKey(ARROW_RIGHT);
    await waitFor("the history page", () =>
      present('button[aria-label="History page"][aria-current="page"]'),
    );
    await desktop.waitForText("Drag to adjust");
    await shoot(name("fullscreen-history"));
    await pressKey(ESCAPE);
    await waitFor("the window again", () =>
      run("return document.documentElement.getAttribute('data-fullscreen') === null;"),
    );
  },
  { prefix: "track-" },
);
