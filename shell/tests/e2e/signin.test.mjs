// Social sign-in end to end: the program built with pages that send both providers to a
// stand-in provider on a fixed loopback port (shell/tests/CMakeLists.txt), the embedded backend
// exchanging codes there, $BROWSER fetching the Google address the way a browser would.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash, generateKeyPairSync, verify } from "node:crypto";
import { readFile, writeFile, chmod } from "node:fs/promises";
import { createServer } from "node:http";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import {
  BINARY as PLAIN_BINARY,
  Session,
  makeProfile,
  secret,
  sleep,
  waitFor,
} from "./harness.mjs";

const BINARY = process.env.HOURLOOM_SIGNIN_BINARY;
if (!BINARY) throw new Error("HOURLOOM_SIGNIN_BINARY must name the sign-in test build");

const PROVIDER = "http://127.0.0.1:21859"; // fixed in that build's pages
const GOOGLE_CLIENT = "hourloom-e2e-google";
const APPLE_CLIENT = "app.hourloom.e2e";
const PUBLIC_ORIGIN = "https://hourloom.invalid";
const APPLE_TITLE = "Sign in with Apple";

const base64url = (data) => Buffer.from(data).toString("base64url");
const idToken = (claims) =>
  [
    { alg: "RS256", kid: "e2e" },
    { exp: Math.floor(Date.now() / 1000) + 600, ...claims },
  ]
    .map((part) => base64url(JSON.stringify(part)))
    .concat("signature")
    .join(".");

const appleKey = generateKeyPairSync("ec", { namedCurve: "prime256v1" });

// The stand-in provider: what it was asked, and how it answers the next authorization.
const provider = {
  mode: "grant", // "grant", "error" (Google) or "stay" (Apple: the page never redirects)
  authorizations: [],
  tokenRequests: [],
  pages: [],
  probes: [],
};

function answerAuthorization(url, response) {
  const query = Object.fromEntries(url.searchParams);
  provider.authorizations.push({ path: url.pathname, query });
  if (url.pathname === "/google/authorize") {
    const back = new URLSearchParams(
      provider.mode === "error"
        ? {
            error: "access_denied",
            error_description: "<script>alert(1)</script> said no",
          }
        : {
            code: "google-code-1",
            state: query.state,
            scope: "email profile openid",
          },
    );
    response.writeHead(302, { Location: `${query.redirect_uri}?${back}` });
    response.end();
    return;
  }
  // Apple's pages run in the program's sign-in window: a second page of the provider first
  // (stays in the window), then the redirect to the public origin (the window stops it).
  const next =
    provider.mode === "stay"
      ? ""
      : `<script>setTimeout(() => location.href = "/apple/consent", 300)</script>`;
  // The page tells what it can reach of the program: nothing.
  const probe = `<script>fetch("/apple/probe?bridge=" + typeof window.__HOURLOOM__)</script>`;
  response.writeHead(200, { "Content-Type": "text/html" });
  response.end(`<!doctype html><title>Apple</title><p>Apple sign-in</p>${probe}${next}`);
}

function answerConsent(response) {
  provider.pages.push("/apple/consent");
  response.writeHead(200, { "Content-Type": "text/html" });
  // No trailing "/" and no path: the window sees the normalised form, which has them.
  response.end(`<!doctype html><title>Apple</title><p>Consent</p>
    <script>setTimeout(() => location.href = "${PUBLIC_ORIGIN}?code=apple-code-1", 300)</script>`);
}

function answerToken(url, body, response) {
  const form = Object.fromEntries(new URLSearchParams(body));
  provider.tokenRequests.push({ path: url.pathname, form });
  const send = (status, answer) => {
    response.writeHead(status, { "Content-Type": "application/json" });
    response.end(JSON.stringify(answer));
  };
  if (url.pathname === "/google/token") {
    if (form.code !== "google-code-1") return send(400, { error: "invalid_grant" });
    return send(200, {
      access_token: "ya29.e2e",
      id_token: idToken({
        iss: "https://accounts.google.com",
        aud: GOOGLE_CLIENT,
        sub: "google-e2e-1",
        email: "google-e2e@example.com",
        email_verified: true,
        name: "Grace Google",
      }),
    });
  }
  if (form.code !== "apple-code-1") return send(400, { error: "invalid_grant" });
  return send(200, {
    access_token: "apple.e2e",
    id_token: idToken({
      iss: "https://appleid.apple.com",
      aud: APPLE_CLIENT,
      sub: "apple-e2e-1",
      email: "apple-e2e@example.com",
      email_verified: "true",
    }),
  });
}

let server;
before(async () => {
  server = createServer((request, response) => {
    const url = new URL(request.url, PROVIDER);
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", () => {
      if (request.method === "POST") answerToken(url, body, response);
      else if (url.pathname === "/apple/consent") answerConsent(response);
      else if (url.pathname === "/apple/probe") {
        provider.probes.push(url.searchParams.get("bridge"));
        response.end();
      } else answerAuthorization(url, response);
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(21859, "127.0.0.1", resolve);
  });
});
after(() => server.close());

// A profile whose backend exchanges codes at the stand-in and whose $BROWSER fetches the
// address (following redirects, as a browser does) and keeps the page it ended on.
async function signInProfile() {
  const profile = await makeProfile({
    HOURLOOM_GOOGLE_CLIENT_ID: GOOGLE_CLIENT,
    HOURLOOM_GOOGLE_CLIENT_SECRET: "e2e-google-secret",
    HOURLOOM_GOOGLE_TOKEN_URL: `${PROVIDER}/google/token`,
    HOURLOOM_APPLE_CLIENT_ID: APPLE_CLIENT,
    HOURLOOM_APPLE_TEAM_ID: "E2ETEAM",
    HOURLOOM_APPLE_KEY_ID: "E2EKEY",
    HOURLOOM_APPLE_PRIVATE_KEY: appleKey.privateKey.export({
      type: "pkcs8",
      format: "pem",
    }),
    HOURLOOM_APPLE_TOKEN_URL: `${PROVIDER}/apple/token`,
  });
  const browser = join(profile.dir, "visit.sh");
  profile.browserPage = join(profile.dir, "browser-page.html");
  await writeFile(
    browser,
    `#!/bin/sh\ncurl -sSL --max-time 30 -o '${profile.browserPage}' "$1" 2>>'${profile.dir}/curl.log' &\n`,
  );
  await chmod(browser, 0o755);
  profile.env.BROWSER = browser;
  return profile;
}

const windowTitles = async () => (await promisify(execFile)("wmctrl", ["-l"])).stdout;

// The social button with this label: whether it is there and whether it can be pressed.
const buttonState = (session, label) =>
  session.execute(
    `const button = [...document.querySelectorAll("button")]
       .find((b) => b.textContent.trim() === arguments[0]);
     return button ? { disabled: button.disabled } : null;`,
    [label],
  );

async function press(session, label) {
  await waitFor(`"${label}" ready`, async () => {
    const state = await buttonState(session, label);
    return state && !state.disabled;
  });
  await session.execute(
    `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]).click();`,
    [label],
  );
}

const bannerText = (session) =>
  session.execute("return document.querySelector('[role=alert]')?.textContent ?? null;");

async function openSignIn(session, path = "/signin") {
  await session.navigate(`hourloom://app${path}`);
  await waitFor(path, async () => (await session.path()) === path);
}

// A program on "/signin" with a profile of its own, for the tests of one group.
function signedOutProgram() {
  const program = {};
  before(async () => {
    program.profile = await signInProfile();
    program.session = await Session.start(program.profile, BINARY);
    await openSignIn(program.session);
  });
  after(() => program.session?.close());
  return program;
}

describe("Google through the browser", () => {
  const program = signedOutProgram();

  test("a refusal at the provider ends silently and frees the button", async () => {
    const { profile, session } = program;
    provider.mode = "error";
    provider.authorizations.length = 0;
    await press(session, "Sign in with Google");
    await waitFor("the authorization request", () => provider.authorizations.length === 1);
    await waitFor("the failure page", async () =>
      (await readFile(profile.browserPage, "utf8").catch(() => "")).includes(
        "Authentication failed",
      ),
    );
    const page = await readFile(profile.browserPage, "utf8");
    assert.ok(page.includes("&lt;script&gt;alert(1)&lt;/script&gt; said no"), page);
    assert.ok(!page.includes("<script>alert(1)"));
    await waitFor("the button again", async () => {
      const state = await buttonState(session, "Sign in with Google");
      return state && !state.disabled;
    });
    assert.equal(await session.path(), "/signin");
    assert.equal(await bannerText(session), null);
    assert.equal(await secret(profile, "access_token"), null);
  });

  test("a grant signs a new user in with PKCE and lands on /onboarding", async () => {
    const { profile, session } = program;
    provider.mode = "grant";
    provider.authorizations.length = 0;
    provider.tokenRequests.length = 0;
    await writeFile(profile.browserPage, "");
    await openSignIn(session, "/signup");
    await press(session, "Sign up with Google");
    await waitFor("/onboarding", async () => (await session.path()) === "/onboarding");

    const [{ query }] = provider.authorizations;
    assert.equal(query.client_id, GOOGLE_CLIENT);
    assert.equal(query.redirect_uri, "http://localhost:21849");
    assert.equal(query.response_type, "code");
    assert.equal(query.scope, "openid email profile");
    assert.equal(query.prompt, "select_account");
    assert.equal(query.access_type, "offline");
    assert.match(query.state, /^[\w-]{22,}$/);
    assert.equal(query.code_challenge_method, "S256");

    const [{ form }] = provider.tokenRequests;
    assert.equal(form.code, "google-code-1");
    assert.equal(form.redirect_uri, "http://localhost:21849");
    assert.equal(form.client_secret, "e2e-google-secret");
    assert.equal(
      createHash("sha256").update(form.code_verifier).digest("base64url"),
      query.code_challenge,
    );

    assert.ok((await readFile(profile.browserPage, "utf8")).includes("Authentication successful!"));
    assert.match(
      await waitFor("the access token", () => secret(profile, "access_token")),
      /^[\w-]+\.[\w-]+\.[\w-]+$/,
    );
  });
});

describe("Apple in the sign-in window", () => {
  const program = signedOutProgram();

  test("closing the window by hand ends the flow silently", async () => {
    const { session } = program;
    provider.mode = "stay";
    await press(session, APPLE_TITLE);
    await waitFor("the sign-in window", async () => (await windowTitles()).includes(APPLE_TITLE));
    assert.equal((await buttonState(session, APPLE_TITLE)).disabled, true);
    await promisify(execFile)("wmctrl", ["-c", APPLE_TITLE]);
    await waitFor("the button again", async () => {
      const state = await buttonState(session, APPLE_TITLE);
      return state && !state.disabled;
    });
    assert.ok(!(await windowTitles()).includes(APPLE_TITLE));
    assert.equal(await bannerText(session), null);
    assert.equal(await session.path(), "/signin");
  });

  // Opening it again also shows that the closed window gave its label back.
  test("the redirect to the public origin is stopped, handed over and signs the user in", async () => {
    const { profile, session } = program;
    provider.mode = "grant";
    provider.authorizations.length = 0;
    provider.tokenRequests.length = 0;
    provider.pages.length = 0;
    await press(session, APPLE_TITLE);
    await waitFor("the sign-in window", async () => (await windowTitles()).includes(APPLE_TITLE));
    await waitFor("/onboarding", async () => (await session.path()) === "/onboarding");
    await waitFor("the window to close", async () => !(await windowTitles()).includes(APPLE_TITLE));

    const [{ query }] = provider.authorizations;
    assert.deepEqual(query, {
      client_id: APPLE_CLIENT,
      redirect_uri: PUBLIC_ORIGIN,
      response_type: "code",
      response_mode: "query",
    });
    assert.deepEqual(provider.pages, ["/apple/consent"]); // the provider's own page stayed in
    assert.deepEqual([...new Set(provider.probes)], ["undefined"]); // and never had the bridge
    const [{ form }] = provider.tokenRequests;
    assert.equal(form.code, "apple-code-1");
    assert.equal(form.redirect_uri, PUBLIC_ORIGIN);
    assert.equal(form.client_id, APPLE_CLIENT);
    // The client secret is a JWT signed with the team's key.
    const [header, claims, signature] = form.client_secret.split(".");
    assert.equal(JSON.parse(Buffer.from(header, "base64url")).kid, "E2EKEY");
    assert.equal(JSON.parse(Buffer.from(claims, "base64url")).sub, APPLE_CLIENT);
    assert.ok(
      verify(
        "sha256",
        Buffer.from(`${header}.${claims}`),
        { key: appleKey.publicKey, dsaEncoding: "ieee-p1363" },
        Buffer.from(signature, "base64url"),
      ),
    );
    await waitFor("the access token", () => secret(profile, "access_token"));
    await sleep(500);
    assert.equal(provider.tokenRequests.length, 1, "one redirect, one exchange");
  });
});

describe("the providers a build offers", () => {
  // The social buttons on the card, and the divider that only comes with them.
  const offered = (session) =>
    session.execute(
      `const labels = [...document.querySelectorAll("button")]
         .map((button) => button.textContent.trim())
         .filter((label) => /Google|Apple/.test(label));
       return document.body.textContent.includes("Or continue with email")
         ? labels.concat("divider") : labels;`,
    );

  test("the program built without identifiers draws none, the sign-in build both", async () => {
    for (const [binary, expected] of [
      [PLAIN_BINARY, []],
      [BINARY, ["Sign in with Google", "Sign in with Apple", "divider"]],
    ]) {
      const session = await Session.start(await makeProfile(), binary);
      try {
        await openSignIn(session);
        await waitFor("the sign-in card", () =>
          session.execute("return document.querySelector('button[type=submit]') !== null;"),
        );
        assert.deepEqual(await offered(session), expected, binary);
      } finally {
        await session.close();
      }
    }
  });
});
