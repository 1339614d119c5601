import { describe, expect, it, vi } from "vitest";
import type { ShellEvent } from "../../core/shell";
import { CONFIGURED_SOCIAL } from "../../testing/socialSettings";
import { user } from "../../testing/users";
import { type SocialDeps, appleSignIn, googleSignIn } from "./socialFlows";
import type { SocialSettings } from "./socialSettings";

const result = { tokens: { access: "a", refresh: "r" }, user: user() };

async function sha256url(text: string): Promise<string> {
  const digest = new Uint8Array(
    await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text)),
  );
  return btoa(String.fromCharCode(...digest))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
}

// A shell whose commands answer from a table, and whose events the test fires.
function fakeShell(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const handlers = new Map<string, (e: ShellEvent) => void>();
  const unlisten = vi.fn();
  const deps: SocialDeps = {
    invoke: vi.fn((cmd: string, args?: object) => {
      const answer = answers[cmd];
      if (!answer) return Promise.reject(new Error(`unexpected ${cmd}`));
      try {
        return Promise.resolve(answer((args ?? {}) as Record<string, unknown>));
      } catch (failure) {
        return Promise.reject(failure as Error);
      }
    }),
    listen: vi.fn((event: string, handler: (e: ShellEvent) => void) => {
      handlers.set(event, handler);
      return Promise.resolve(unlisten);
    }),
    loginWithGoogleCode: vi.fn(() => Promise.resolve(result)),
    loginWithAppleCode: vi.fn(() => Promise.resolve(result)),
  };
  const fire = (event: string, payload: unknown) => handlers.get(event)?.({ event, payload });
  return { deps, fire, unlisten };
}

describe("Google sign-in", () => {
  it("listens, opens the browser with state and PKCE, waits, and hands the code on with the verifier", async () => {
    let opened = new URL("about:blank");
    const { deps } = fakeShell({
      start_oauth_server: () => 21849,
      open_url: (args) => {
        opened = new URL(String(args.url));
        return null;
      },
      wait_for_oauth_callback: (args) => {
        expect(args.state).toBe(opened.searchParams.get("state"));
        return { code: "4/0Ab", redirect_uri: "http://localhost:21849" };
      },
    });
    await googleSignIn(deps, CONFIGURED_SOCIAL);

    expect(vi.mocked(deps.invoke).mock.calls.map(([cmd]) => cmd)).toEqual([
      "start_oauth_server",
      "open_url",
      "wait_for_oauth_callback",
    ]);
    const query = opened.searchParams;
    expect(query.get("client_id")).toBe(CONFIGURED_SOCIAL.googleClientId);
    expect(query.get("redirect_uri")).toBe("http://localhost:21849");
    expect(query.get("response_type")).toBe("code");
    expect(query.get("scope")).toBe("openid email profile");
    expect(query.get("prompt")).toBe("select_account");
    expect(query.get("access_type")).toBe("offline");
    expect(query.get("code_challenge_method")).toBe("S256");
    expect(query.get("state")?.length).toBeGreaterThanOrEqual(22); // at least 128 bits
    const [code, redirect, verifier] = vi.mocked(deps.loginWithGoogleCode).mock.calls[0] ?? [];
    expect([code, redirect]).toEqual(["4/0Ab", "http://localhost:21849"]);
    expect(query.get("code_challenge")).toBe(await sha256url(verifier ?? ""));
  });

  it("passes the shell's failure text on and never reaches the backend", async () => {
    const { deps } = fakeShell({
      start_oauth_server: () => 21849,
      open_url: () => null,
      wait_for_oauth_callback: () => {
        // The shell rejects with the failure text itself, not an error object.
        // eslint-disable-next-line @typescript-eslint/only-throw-error
        throw "OAuth error: access_denied";
      },
    });
    await expect(googleSignIn(deps, CONFIGURED_SOCIAL)).rejects.toBe("OAuth error: access_denied");
    expect(deps.loginWithGoogleCode).not.toHaveBeenCalled();
  });
});

describe("Apple sign-in", () => {
  const opensWindow = { open_oauth_webview: () => null };

  it("opens the sign-in window and signs in with the code of the redirect", async () => {
    const { deps, fire, unlisten } = fakeShell(opensWindow);
    const done = appleSignIn(deps, CONFIGURED_SOCIAL);
    await vi.waitFor(() => {
      expect(deps.invoke).toHaveBeenCalled();
    });
    const [, args] = vi.mocked(deps.invoke).mock.calls[0] ?? [];
    expect(args).toMatchObject({
      label: "apple-auth",
      title: "Sign in with Apple",
      redirectPrefix: CONFIGURED_SOCIAL.publicWebOrigin,
    });
    expect(new URL((args as { url: string }).url).searchParams.get("response_mode")).toBe("query");
    fire("oauth-webview-callback", "https://hourloom.example/?code=c1&state=s1");
    await done;
    expect(vi.mocked(deps.loginWithAppleCode).mock.calls[0]?.[0]).toBe("c1");
    expect(unlisten).toHaveBeenCalled();
  });

  it.each([
    [
      "https://hourloom.example/?error=user_cancelled_authorize",
      "Apple sign-in error: user_cancelled_authorize",
    ],
    ["https://hourloom.example/?state=s1", "No authorization code received from Apple"],
    ["not an address", "Failed to parse Apple OAuth callback"],
  ])("a redirect to %s fails with %s", async (payload, message) => {
    const { deps, fire } = fakeShell(opensWindow);
    const done = appleSignIn(deps, CONFIGURED_SOCIAL);
    await vi.waitFor(() => {
      expect(deps.invoke).toHaveBeenCalled();
    });
    fire("oauth-webview-callback", payload);
    await expect(done).rejects.toThrow(message);
    expect(deps.loginWithAppleCode).not.toHaveBeenCalled();
  });

  it("ends when the window cannot open or is closed by hand", async () => {
    const failing = fakeShell({
      open_oauth_webview: () => {
        // eslint-disable-next-line @typescript-eslint/only-throw-error
        throw "a window labelled apple-auth is already open";
      },
    });
    await expect(appleSignIn(failing.deps, CONFIGURED_SOCIAL)).rejects.toThrow(
      "Failed to open Apple auth window: a window labelled apple-auth is already open",
    );

    const closed = fakeShell(opensWindow);
    const done = appleSignIn(closed.deps, CONFIGURED_SOCIAL);
    await vi.waitFor(() => {
      expect(closed.deps.invoke).toHaveBeenCalled();
    });
    closed.fire("oauth-webview-closed", "some-other-window");
    closed.fire("oauth-webview-closed", "apple-auth");
    await expect(done).rejects.toThrow("Apple sign-in was cancelled");
    expect(closed.unlisten).toHaveBeenCalled();
  });
});

describe("a provider the build has not set up", () => {
  const without = (changes: Partial<SocialSettings>) => ({ ...CONFIGURED_SOCIAL, ...changes });

  it.each([
    [
      "Google without a client identifier",
      (deps: SocialDeps) => googleSignIn(deps, without({ googleClientId: "" })),
      "Google sign-in is not set up in this build (no client identifier)",
    ],
    [
      "Apple without a service identifier",
      (deps: SocialDeps) => appleSignIn(deps, without({ appleServiceId: "" })),
      "Apple sign-in is not set up in this build (no service identifier)",
    ],
    [
      "Apple without a redirect address",
      (deps: SocialDeps) => appleSignIn(deps, without({ publicWebOrigin: "" })),
      "Apple sign-in is not set up in this build (no redirect address)",
    ],
  ])("%s refuses to start and opens nothing", async (_, start, message) => {
    const { deps } = fakeShell({});
    await expect(start(deps)).rejects.toThrow(message);
    expect(deps.invoke).not.toHaveBeenCalled();
    expect(deps.listen).not.toHaveBeenCalled();
  });

  it("Google opens no browser when the shell gives no loopback port", async () => {
    const { deps } = fakeShell({ start_oauth_server: () => null });
    await expect(googleSignIn(deps, CONFIGURED_SOCIAL)).rejects.toThrow(
      "No loopback port for the sign-in redirect",
    );
    expect(vi.mocked(deps.invoke).mock.calls.map(([cmd]) => cmd)).toEqual(["start_oauth_server"]);
  });
});
