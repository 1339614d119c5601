import { describe, expect, it, vi } from "vitest";
import { installBridge } from "../../testing/fakeBridge";
import type { SocialAccount, User } from "../records";
import { TokenStorage } from "./tokenStorage";

const user: User = {
  email: "ada@example.com",
  is_email_verified: true,
  has_password: true,
  timezone: "Europe/Berlin",
  use_areas: true,
  onboarding_completed: true,
  activity_form_tour_completed: false,
};
const social: SocialAccount = { provider: "google", name: "Ada" };

/** Lets the credential-store promises settle. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("TokenStorage outside the desktop shell", () => {
  it("keeps the tokens in local storage", () => {
    TokenStorage.setTokens("a1", "r1");
    expect(localStorage.getItem("access_token")).toBe("a1");
    expect(localStorage.getItem("refresh_token")).toBe("r1");
    expect([TokenStorage.getAccessToken(), TokenStorage.getRefreshToken()]).toEqual(["a1", "r1"]);
  });

  it("answers null for what was never stored, and for an empty user entry", () => {
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
    localStorage.setItem("user_data", "");
    expect(TokenStorage.getUser()).toBeNull();
  });

  it("fails to read a user entry that is not JSON", () => {
    localStorage.setItem("user_data", "{not json");
    expect(() => TokenStorage.getUser()).toThrow();
  });

  it("clears tokens, user and social account together", () => {
    TokenStorage.setTokens("a1", "r1");
    TokenStorage.setUser(user);
    TokenStorage.setSocialAccount(social);
    expect(TokenStorage.getSocialAccount()).toEqual(social);

    TokenStorage.clearTokens();

    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getRefreshToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
    expect(TokenStorage.getSocialAccount()).toBeNull();
    expect(localStorage.length).toBe(0);
  });
});

describe("TokenStorage inside the desktop shell", () => {
  it("serves the tokens the shell read before the page loaded, without waiting", () => {
    const bridge = installBridge({ tokens: { access_token: "a0", refresh_token: "r0" } });
    TokenStorage.load();
    expect(TokenStorage.getAccessToken()).toBe("a0");
    expect(TokenStorage.getRefreshToken()).toBe("r0");
    expect(bridge.credentials.get).not.toHaveBeenCalled();
  });

  it("writes through to the credential store and never to local storage", async () => {
    const bridge = installBridge();
    TokenStorage.load();
    TokenStorage.setTokens("a1", "r1");
    expect(TokenStorage.getAccessToken()).toBe("a1");
    await settle();
    expect(bridge.store.get("access_token")).toBe("a1");
    expect(bridge.store.get("refresh_token")).toBe("r1");
    expect(localStorage.getItem("access_token")).toBeNull();

    TokenStorage.clearTokens();
    await settle();
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(bridge.store.size).toBe(0);
  });

  it("moves tokens an earlier installation left in local storage into the credential store", async () => {
    localStorage.setItem("access_token", "old-access");
    localStorage.setItem("refresh_token", "old-refresh");
    // The credential store already holds a refresh token: that one wins.
    const bridge = installBridge({ tokens: { access_token: null, refresh_token: "kept" } });
    TokenStorage.load();
    await settle();

    expect(TokenStorage.getAccessToken()).toBe("old-access");
    expect(TokenStorage.getRefreshToken()).toBe("kept");
    expect(bridge.store.get("access_token")).toBe("old-access");
    expect(bridge.store.get("refresh_token")).toBe("kept");
    expect(localStorage.getItem("access_token")).toBeNull();
    expect(localStorage.getItem("refresh_token")).toBeNull();
  });

  it("tells when the credential store has taken every removal, a refused one included", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const bridge = installBridge({ tokens: { access_token: "a0", refresh_token: "r0" } });
    TokenStorage.load();
    const answers: ((refused: boolean) => void)[] = [];
    vi.mocked(bridge.credentials.delete).mockImplementation(
      () =>
        new Promise((resolve, reject) => {
          answers.push((refused) => {
            if (refused) reject(new Error("keyring locked"));
            else resolve();
          });
        }),
    );
    let settled = false;
    TokenStorage.clearTokens();
    void TokenStorage.settled().then(() => {
      settled = true;
    });
    expect(TokenStorage.getAccessToken()).toBeNull();

    answers[0]?.(false);
    await settle();
    expect(settled).toBe(false);
    answers[1]?.(true);
    await settle();
    expect(settled).toBe(true);
    expect(logged).toHaveBeenCalledTimes(1);
  });

  it("starts without tokens when the credential store could not be read", () => {
    installBridge({ tokens: null });
    TokenStorage.load();
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getRefreshToken()).toBeNull();
  });

  it("keeps a token in memory for this run when the credential store refuses the write", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const bridge = installBridge({ failWrites: true });
    TokenStorage.load();
    TokenStorage.setTokens("a1", "r1");
    await settle();
    expect(TokenStorage.getAccessToken()).toBe("a1");
    expect(bridge.store.size).toBe(0);
    expect(logged).toHaveBeenCalled();
  });
});
