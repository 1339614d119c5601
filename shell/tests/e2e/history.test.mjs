// The history's day timeline inside the desktop program (WebKit): an entry's free end dragged
// up with the mouse moves 30 s a pixel, and the stored end follows.
import { after, before, test } from "node:test";
import { call } from "../../../e2e/support/account.mjs";
import { signedInProgram } from "./account.mjs";
import { waitFor } from "./harness.mjs";

const MINUTE = 60_000;

let origin; // where the running program's backend listens
let session;
let token;

const api = (path, init) => call(origin, path, { ...init, token });

/** Midnight (UTC, the zone of the account and of the program) forty days ago. */
function pastMidnight() {
  const day = new Date();
  day.setUTCDate(day.getUTCDate() - 40);
  day.setUTCHours(0, 0, 0, 0);
  return day;
}

before(async () => {
  ({
    session,
    origin,
    account: { token },
  } = await signedInProgram("history", { env: { TZ: "UTC" }, onboarded: false }));
});

after(() => session?.close());

test("dragging a free end up 40 px with the mouse stores it 20 minutes later", async () => {
  const activities = await api("activities/");
  const [lower, upper] = activities.filter((activity) => activity.trackable);
  const midnight = pastMidnight().getTime();
  const at = (hours, minutes = 0) => new Date(midnight + (hours * 60 + minutes) * MINUTE);
  const create = (activity, start, end) =>
    api("time-tracking/create-entry/", {
      method: "POST",
      body: JSON.stringify({
        activity_id: activity.id,
        start_time: start.toISOString(),
        end_time: end.toISOString(),
      }),
    });
  const { entry } = await create(lower, at(9), at(10));
  await create(upper, at(11), at(12));
  const day = at(0).toISOString().slice(0, 10);

  await session.navigate(`hourloom://app/history?date=${day}`);
  const label = `Adjust the end of ${lower.name}`;
  const centre = await waitFor("the end handle", () =>
    session.execute(
      `const handle = [...document.querySelectorAll("button[aria-label]")]
         .find((button) => button.getAttribute("aria-label") === arguments[0]);
       if (!handle) return null;
       const box = handle.getBoundingClientRect();
       return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
      [label],
    ),
  );

  await session.command("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          {
            type: "pointerMove",
            origin: "viewport",
            x: centre.x,
            y: centre.y,
            duration: 0,
          },
          { type: "pointerDown", button: 0 },
          {
            type: "pointerMove",
            origin: "viewport",
            x: centre.x,
            y: centre.y - 20,
            duration: 150,
          },
          {
            type: "pointerMove",
            origin: "viewport",
            x: centre.x,
            y: centre.y - 40,
            duration: 150,
          },
          { type: "pause", duration: 50 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ],
  });
  await session.command("DELETE", "/actions");

  const wanted = at(10, 20).toISOString();
  await waitFor("the stored end", async () => {
    const entries = await api(`time-tracking/entries/by-date/?date=${day}`);
    return entries.find((candidate) => candidate.id === entry.id)?.end_time === wanted;
  });
  await waitFor("the block's new end", () =>
    session.execute(
      `return document.querySelector('[data-entry-id="${entry.id}"]')?.textContent.includes("10:20:00") === true;`,
    ),
  );
});
