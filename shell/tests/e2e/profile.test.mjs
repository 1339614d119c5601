// Deleting the account inside the desktop program (WebKit): the user ends on the sign-in
// screen, and neither token is left in the Secret Service nor in the page's storage.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { PASSWORD } from "../../../e2e/support/account.mjs";
import { signedInProgram } from "./account.mjs";
import { Session, secret, waitFor } from "./harness.mjs";

const BACKSPACE = "\uE003";

let profile;
let origin; // where the running program's backend listens
let session;
let email;

async function api(path, body) {
  return fetch(`${origin}/api/${path}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
}

// The element of `css` whose text begins with `text`, as a WebDriver reference.
const byText = (css, text) =>
  session.execute(
    `return [...document.querySelectorAll(arguments[0])]
      .find((element) => element.textContent.trim().startsWith(arguments[1])) ?? null;`,
    [css, text],
  );

const isDisabled = (element) =>
  session.command("GET", `/element/${element}/property/disabled`).then(Boolean);

before(async () => {
  ({
    profile,
    session,
    origin,
    account: { email },
  } = await signedInProgram("profile", { onboarded: false }));
  await waitFor("the access token", () => secret(profile, "access_token"));
  await waitFor("the refresh token", () => secret(profile, "refresh_token"));
});

after(() => session?.close());

test("deleting the account signs out and leaves no token in the Secret Service", async () => {
  await session.navigate("hourloom://app/profile");
  const row = await waitFor("the delete account row", () =>
    byText("main button[aria-expanded]", "Delete account"),
  );
  await session.click(Object.values(row)[0]);
  const field = await waitFor("the confirmation field", () =>
    session.find("input[placeholder='Type \"delete\" to confirm']"),
  );
  const button = Object.values(await byText("main form button", "Delete my account"))[0];

  await session.type(field, "Delete");
  assert.equal(await isDisabled(button), true, "the word with a capital D does not confirm");
  await session.type(field, BACKSPACE.repeat(6) + "delete");
  await waitFor("the enabled button", async () => !(await isDisabled(button)));
  await session.click(button);

  await waitFor("/signin", async () => (await session.path()) === "/signin");
  await waitFor("the sign-in form", () => session.find('input[autocomplete="email"]'));
  await waitFor(
    "the tokens to leave the Secret Service",
    async () =>
      (await secret(profile, "access_token")) === null &&
      (await secret(profile, "refresh_token")) === null,
  );
  const stored = await session.execute(
    `return ["access_token", "refresh_token", "user_data", "social_account"]
      .filter((key) => localStorage.getItem(key) !== null);`,
  );
  assert.deepEqual(stored, []);
  const login = await api("auth/login/", { email, password: PASSWORD });
  assert.equal(login.status, 401, "the account is gone");

  // A new start of the program finds no session to restore.
  await session.close();
  session = await Session.start(profile);
  origin = await session.backendOrigin();
  assert.deepEqual(await session.execute("return window.__HOURLOOM__.config.tokens;"), {
    access_token: null,
    refresh_token: null,
  });
  await waitFor("/signin", async () => (await session.path()) === "/signin");
});
