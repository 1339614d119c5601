// Screenshots of statistics and the daily view in the desktop program under Xvfb. Taken by
// scripts/shots (not part of the suites).
import { beforeAll } from "vitest";
import { waitFor } from "../../shell/tests/e2e/harness.mjs";
import { PLAIN_LANGUAGE, desktopProgram } from "./desktop.mjs";
import { PROFILE_ZONE } from "./screens.ts";

const desktop = desktopProgram({ ...PLAIN_LANGUAGE, TZ: PROFILE_ZONE });
const { run, shoot } = desktop;

beforeAll(async () => {
  await desktop.signInNewAccount(PROFILE_ZONE);
  // Stills want the charts' end state, not their drawing in.
  await run("localStorage.setItem('reduced-animations', 'true');");
});

const hasText = (text) => run("return document.body.innerText.includes(arguments[0]);", [text]);

desktop.eachLook(
  "statistics and period view screenshots in the desktop program",
  async ({ name }) => {
    const { session } = desktop;
    await session.navigate("hourloom://app/statistics");
    await waitFor("the period bar", () => session.find("button[aria-label='Previous day']"));
    // Yesterday is a whole sample day.
    await session.click(await session.find("button[aria-label='Previous day']"));
    await waitFor("the ring", () =>
      run("return document.querySelectorAll('path.recharts-sector').length > 2;"),
    );
    await waitFor("the list", () => hasText("Total Tracked"));
    await shoot(name("statistics-ring"));

    await session.navigate("hourloom://app/daily");
    await waitFor("the pie", () =>
      run("return document.querySelector('path.recharts-sector') !== null;"),
    );
    await waitFor("the rows", () => hasText("activities scheduled"));
    await shoot(name("daily"));
  },
);
