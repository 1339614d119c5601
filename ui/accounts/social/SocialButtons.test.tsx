import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import { installBridge } from "../../testing/fakeBridge";
import { renderAccountScreen } from "../../testing/renderAccountScreen";
import { shownLocation } from "../../testing/renderAt";
import { user } from "../../testing/users";

vi.mock("../../core/pageLocation");
// A build with both providers set up.
vi.mock("../../core/settings", async (original) => ({
  ...(await original<typeof import("../../core/settings")>()),
  GOOGLE_CLIENT_ID: "1234.apps.googleusercontent.com",
  APPLE_SERVICE_ID: "app.hourloom.signin",
  PUBLIC_WEB_ORIGIN: "https://hourloom.example",
}));

afterEach(() => {
  delete window.__HOURLOOM__;
});

// A shell whose wait for the redirect stays open until the test lets it go.
function shellWithPendingWait() {
  const bridge = installBridge();
  let release: (value: unknown) => void = () => undefined;
  let fail: (reason: unknown) => void = () => undefined;
  vi.mocked(bridge.invoke).mockImplementation((cmd: string) => {
    if (cmd === "start_oauth_server") return Promise.resolve(21849);
    if (cmd === "wait_for_oauth_callback") {
      return new Promise((resolve, reject) => {
        release = resolve;
        fail = reject;
      });
    }
    return Promise.resolve(null);
  });
  return {
    bridge,
    release: (v: unknown) => {
      release(v);
    },
    fail: (r: unknown) => {
      fail(r);
    },
  };
}

async function waitingForRedirect(bridge: ReturnType<typeof installBridge>) {
  await waitFor(() => {
    expect(
      vi.mocked(bridge.invoke).mock.calls.some(([cmd]) => cmd === "wait_for_oauth_callback"),
    ).toBe(true);
  });
}

const google = () => screen.getByRole("button", { name: "Sign in with Google" });

describe("social sign-in buttons", () => {
  it("start one flow for two quick clicks and land on onboarding for a new user", async () => {
    const shell = shellWithPendingWait();
    const signIn = vi.spyOn(apiClient, "googleLoginWithCode").mockResolvedValue({
      tokens: { access: "a", refresh: "r" },
      user: user({ onboarding_completed: false }),
      social_account: { provider: "google", name: "Ada" },
    });
    renderAccountScreen("/signin");
    fireEvent.click(google());
    fireEvent.click(google());
    await waitFor(() => {
      expect(google()).toHaveProperty("disabled", true);
    });
    expect(
      vi.mocked(shell.bridge.invoke).mock.calls.filter(([cmd]) => cmd === "start_oauth_server"),
    ).toHaveLength(1);
    await waitingForRedirect(shell.bridge);
    shell.release({ code: "c", redirect_uri: "http://localhost:21849" });
    await waitFor(() => {
      expect(shownLocation()).toBe("/onboarding");
    });
    expect(signIn.mock.calls[0]?.slice(0, 2)).toEqual(["c", "http://localhost:21849"]);
  });

  it("end silently when the user refuses at the provider", async () => {
    const shell = shellWithPendingWait();
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderAccountScreen("/signin");
    fireEvent.click(google());
    await waitingForRedirect(shell.bridge);
    shell.fail("OAuth error: access_denied");
    await waitFor(() => {
      expect(google()).toHaveProperty("disabled", false);
    });
    expect(log).toHaveBeenCalledWith("Desktop Google Sign-In Error:", "OAuth error: access_denied");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(shownLocation()).toBe("/signin");
  });

  it("show the backend's refusal in the screen's banner", async () => {
    const shell = shellWithPendingWait();
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "googleLoginWithCode").mockRejectedValue(
      new Error("invalid_grant: Bad Request"),
    );
    renderAccountScreen("/signup");
    fireEvent.click(screen.getByRole("button", { name: "Sign up with Google" }));
    await waitFor(() => {
      expect(
        vi
          .mocked(shell.bridge.invoke)
          .mock.calls.some(([cmd]) => cmd === "wait_for_oauth_callback"),
      ).toBe(true);
    });
    shell.release({ code: "c", redirect_uri: "http://localhost:21849" });
    expect(await screen.findByText("invalid_grant: Bad Request")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sign up with Apple" })).toBeTruthy();
  });
});
