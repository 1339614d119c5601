import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeFetch } from "../../testing/fakeFetch";
import { renderSession } from "../../testing/renderSession";
import { tokenExpiringIn } from "../../testing/tokens";
import { apiClient } from "../api/apiClient";
import { SESSION_EXPIRED_EVENT } from "../api/apiTransport";
import { ApiRequestError } from "../api/errors";
import { computerTimezone } from "../api/timezone";
import { loadPageLocation } from "../pageLocation";
import type { AuthResult, User } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { useDataStore } from "../store/dataStore";
import { useAuth } from "./useAuth";

vi.mock("../pageLocation");

function user(email = "ada@example.com"): User {
  return {
    email,
    is_email_verified: true,
    has_password: true,
    timezone: "UTC",
    use_areas: true,
    onboarding_completed: true,
    activity_form_tour_completed: true,
  };
}

function storeSession(access: string | null, refresh: string | null, stored: User | null) {
  if (access) localStorage.setItem("access_token", access);
  if (refresh) localStorage.setItem("refresh_token", refresh);
  if (stored) TokenStorage.setUser(stored);
}

function refreshSucceeds(access: string, refresh: string) {
  return vi.spyOn(apiClient, "refreshToken").mockImplementation(() => {
    TokenStorage.setTokens(access, refresh);
    return Promise.resolve(true);
  });
}

describe("start", () => {
  it("restores an unexpired session at once and refreshes the profile afterwards", async () => {
    const access = tokenExpiringIn(600);
    storeSession(access, null, user());
    const refresh = vi.spyOn(apiClient, "refreshToken");
    vi.spyOn(apiClient, "getProfile").mockResolvedValue(user("new@example.com"));

    const { result } = await renderSession();

    expect(result.current).toMatchObject({
      isAuthenticated: true,
      tokens: { access, refresh: "" },
      socialAccount: null,
    });
    await waitFor(() => {
      expect(result.current.user?.email).toBe("new@example.com");
    });
    expect(TokenStorage.getUser()?.email).toBe("new@example.com");
    expect(refresh).not.toHaveBeenCalled();
  });

  it("keeps the stored user when the profile refresh fails", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    storeSession(tokenExpiringIn(600), "r1", user());
    vi.spyOn(apiClient, "getProfile").mockRejectedValue(new ApiRequestError("Down", 503));

    const { result } = await renderSession();

    await waitFor(() => {
      expect(logged).toHaveBeenCalledWith("Failed to refresh profile:", expect.any(Error));
    });
    expect(result.current.isAuthenticated).toBe(true);
    expect(result.current.user).toEqual(user());
  });

  it.each([
    ["an expired token", tokenExpiringIn(-60)],
    ["a token that cannot be decoded", "not-a-token"],
  ])("refreshes %s first, then signs in with the new pair and profile", async (_, access) => {
    storeSession(access, "r1", user());
    const refresh = refreshSucceeds("a2", "r2");
    vi.spyOn(apiClient, "getProfile").mockResolvedValue(user("fresh@example.com"));

    const { result } = await renderSession();

    expect(refresh).toHaveBeenCalledOnce();
    expect(result.current).toMatchObject({
      isAuthenticated: true,
      tokens: { access: "a2", refresh: "r2" },
      user: { email: "fresh@example.com" },
    });
  });

  it("clears the stored session when the refresh fails", async () => {
    storeSession(tokenExpiringIn(-60), "r1", user());
    vi.spyOn(apiClient, "refreshToken").mockResolvedValue(false);

    const { result } = await renderSession();

    expect(result.current.isAuthenticated).toBe(false);
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
  });

  it.each([
    ["an expired token without a refresh token", tokenExpiringIn(-60), null, user()],
    ["a token without a stored user", tokenExpiringIn(600), "r1", null],
    ["nothing stored", null, null, null],
  ])("signs out on %s without asking the backend", async (_, access, refresh, stored) => {
    storeSession(access, refresh, stored);
    const refreshSpy = vi.spyOn(apiClient, "refreshToken");
    const fetchSpy = vi.spyOn(globalThis, "fetch");

    const { result } = await renderSession();

    expect(result.current.isAuthenticated).toBe(false);
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(refreshSpy).not.toHaveBeenCalled();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it("a stored user that is not JSON ends the start signed out, leaving the store as it was", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const access = tokenExpiringIn(600);
    storeSession(access, "r1", null);
    localStorage.setItem("user_data", "{broken");

    const { result } = await renderSession();

    expect(logged).toHaveBeenCalledWith("Auth initialization error:", expect.any(SyntaxError));
    expect(result.current.isAuthenticated).toBe(false);
    expect(TokenStorage.getAccessToken()).toBe(access);
  });
});

describe("sign-in operations", () => {
  const answer: AuthResult = { tokens: { access: "a1", refresh: "r1" }, user: user() };

  it("stores the session and signs in; e-mail sign-in keeps no social account", async () => {
    let settle!: (result: AuthResult) => void;
    vi.spyOn(apiClient, "login").mockReturnValue(
      new Promise((resolve) => {
        settle = resolve;
      }),
    );
    const { result } = await renderSession();

    let pending!: Promise<AuthResult>;
    act(() => {
      pending = result.current.login("ada@example.com", "pw");
    });
    expect(result.current.isLoading).toBe(true);
    await act(async () => {
      settle(answer);
      await pending;
    });

    expect(apiClient.login).toHaveBeenCalledWith({ email: "ada@example.com", password: "pw" });
    expect(result.current).toMatchObject({
      isAuthenticated: true,
      isLoading: false,
      error: null,
      tokens: { access: "a1", refresh: "r1" },
      socialAccount: null,
    });
    expect(TokenStorage.getAccessToken()).toBe("a1");
    expect(TokenStorage.getUser()).toEqual(user());
    expect(TokenStorage.getSocialAccount()).toBeNull();
  });

  it("social sign-in sends the computer's zone and stores the linked account", async () => {
    const social = { provider: "google", name: "Ada" };
    const google = vi
      .spyOn(apiClient, "googleLoginWithCode")
      .mockResolvedValue({ ...answer, social_account: social });
    const { result } = await renderSession();

    await act(() =>
      result.current.loginWithGoogleCode("code", "http://localhost:21849", "pkce-verifier"),
    );

    expect(google).toHaveBeenCalledWith(
      "code",
      "http://localhost:21849",
      computerTimezone(),
      "pkce-verifier",
    );
    expect(result.current.socialAccount).toEqual(social);
    expect(TokenStorage.getSocialAccount()).toEqual(social);
  });

  it("signup passes its fields through", async () => {
    const signup = vi.spyOn(apiClient, "signup").mockResolvedValue(answer);
    const { result } = await renderSession();
    await act(() => result.current.signup("a@b.co", "pw1", "pw1", "tt", "Europe/Oslo"));
    expect(signup).toHaveBeenCalledWith({
      email: "a@b.co",
      password: "pw1",
      password_confirm: "pw1",
      turnstile_token: "tt",
      timezone: "Europe/Oslo",
    });
  });

  it.each([
    ["login", (auth: ReturnType<typeof useAuth>) => auth.login("a", "b"), "login", "Login failed"],
    [
      "signup",
      (auth: ReturnType<typeof useAuth>) => auth.signup("a", "b", "b", "t", "UTC"),
      "signup",
      "Signup failed",
    ],
    [
      "loginWithGoogle",
      (auth: ReturnType<typeof useAuth>) => auth.loginWithGoogle("t"),
      "googleLogin",
      "Google login failed",
    ],
    [
      "loginWithAppleCode",
      (auth: ReturnType<typeof useAuth>) => auth.loginWithAppleCode("c", "u", "id"),
      "appleLoginWithCode",
      "Apple login failed",
    ],
  ] as const)("a failed %s without a message reports %s", async (_, call, method, fallback) => {
    vi.spyOn(apiClient, method).mockRejectedValue(new Error(""));
    const { result } = await renderSession();
    await act(async () => {
      await expect(call(result.current)).rejects.toThrow();
    });
    expect(result.current.error).toBe(fallback);
    expect(result.current.isLoading).toBe(false);
  });

  it("a failed sign-in shows the backend's text and leaves the stored session alone", async () => {
    vi.spyOn(apiClient, "login").mockRejectedValue(
      new ApiRequestError("Invalid email or password.", 401),
    );
    const { result } = await renderSession();
    localStorage.setItem("user_data", JSON.stringify(user("previous@example.com")));

    await act(async () => {
      await expect(result.current.login("a", "b")).rejects.toThrow("Invalid email or password.");
    });

    expect(result.current.error).toBe("Invalid email or password.");
    expect(TokenStorage.getUser()?.email).toBe("previous@example.com");
    act(() => {
      result.current.clearError();
    });
    expect(result.current.error).toBeNull();
  });
});

describe("leaving a session", () => {
  async function signedIn() {
    storeSession(tokenExpiringIn(600), "r1", user());
    vi.spyOn(apiClient, "getProfile").mockResolvedValue(user());
    const view = await renderSession();
    expect(view.result.current.isAuthenticated).toBe(true);
    useDataStore.setState({ areas: [{ id: 1, name: "Work", color: null }] });
    return view;
  }

  it("logout with the backend unreachable still clears the stored session and the store", async () => {
    const { result } = await signedIn();
    installFakeFetch(() => Promise.reject(new TypeError("Failed to fetch")));

    await act(() => result.current.logout());

    expect(result.current).toMatchObject({ isAuthenticated: false, user: null, tokens: null });
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
    expect(useDataStore.getState().areas).toEqual([]);
    expect(loadPageLocation).not.toHaveBeenCalled();
  });

  it.each([
    ["signed in", signedIn],
    ["signed out", renderSession],
  ])(
    "the session-expired event while %s empties the store and loads the sign-in page",
    async (_, begin) => {
      const { result } = await begin();
      useDataStore.setState({ areas: [{ id: 1, name: "Work", color: null }] });

      act(() => {
        window.dispatchEvent(new Event(SESSION_EXPIRED_EVENT));
      });

      expect(result.current.isAuthenticated).toBe(false);
      expect(result.current.isInitializing).toBe(false);
      expect(useDataStore.getState().areas).toEqual([]);
      expect(loadPageLocation).toHaveBeenCalledExactlyOnceWith("/signin");
    },
  );

  it("refreshToken puts the new pair into the state, and signs out when it fails", async () => {
    const { result } = await signedIn();
    refreshSucceeds("a2", "r2");
    await act(async () => {
      await expect(result.current.refreshToken()).resolves.toBe(true);
    });
    expect(result.current.tokens).toEqual({ access: "a2", refresh: "r2" });

    vi.spyOn(apiClient, "refreshToken").mockResolvedValue(false);
    vi.spyOn(apiClient, "logout").mockResolvedValue();
    await act(async () => {
      await expect(result.current.refreshToken()).resolves.toBe(false);
    });
    expect(result.current.isAuthenticated).toBe(false);
    expect(TokenStorage.getAccessToken()).toBeNull();
  });

  it("updateUser stores the user and shows it", async () => {
    const { result } = await signedIn();
    act(() => {
      result.current.updateUser({ ...user(), timezone: "Asia/Tokyo" });
    });
    expect(result.current.user?.timezone).toBe("Asia/Tokyo");
    expect(TokenStorage.getUser()?.timezone).toBe("Asia/Tokyo");
  });
});

it("useAuth outside the provider says where it belongs", () => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  expect(() => renderHook(() => useAuth())).toThrow("useAuth must be used within an AuthProvider");
});
