import { act, configure, fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installBridge } from "../testing/fakeBridge";
import { FakeWebSocket, installFakeWebSocket } from "../testing/fakeWebSocket";
import { renderAt, shownLocation } from "../testing/renderAt";
import { timeEntry } from "../testing/records";
import { storeSignedInUser, user } from "../testing/users";
import { apiClient } from "../core/api/apiClient";
import { CREDENTIAL_STORE_NOTICE } from "../core/frame/credentials/CredentialStoreNotice";
import type { StoredShellTokens } from "../core/shell";
import type { User } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";
import { AppFrame } from "./App";

vi.mock("../core/pageLocation");

// Load the screens' chunks once, so that the guards' waits measure the frame rather than the
// first transform of a screen's modules; and let a wait take what a busy machine needs to draw
// a whole screen.
configure({ asyncUtilTimeout: 5_000 });
beforeAll(async () => {
  await Promise.all([
    import("../tracking/TrackPage"),
    import("../history/HistoryPage"),
    import("../insight/PeriodViewPages"),
    import("../insight/StatisticsPage"),
    import("../organize/SettingsFrame"),
    import("../organize/areas/AreasPage"),
    import("../organize/activities/ActivitiesPage"),
    import("../profile/ProfilePage"),
    import("../onboarding/OnboardingPage"),
    import("../accounts/screens/SignInPage"),
    import("../accounts/screens/SignUpPage"),
    import("../accounts/screens/ResetPasswordPage"),
  ]);
}, 120_000);

beforeEach(() => {
  installFakeWebSocket();
  vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(null);
  vi.spyOn(apiClient, "listActivities").mockResolvedValue([]);
  vi.spyOn(apiClient, "listAreas").mockResolvedValue([]);
  vi.spyOn(apiClient, "getTilePositions").mockResolvedValue([]);
  vi.spyOn(apiClient, "getTimeEntriesByDate").mockResolvedValue([]);
  vi.spyOn(apiClient, "getActivitiesByDate").mockResolvedValue([]);
  vi.spyOn(apiClient, "getActivitiesByWeek").mockResolvedValue([]);
  vi.spyOn(apiClient, "getActivitiesByMonth").mockResolvedValue([]);
  vi.spyOn(apiClient, "logout").mockImplementation(() => {
    TokenStorage.clearTokens();
    return Promise.resolve();
  });
  document.documentElement.removeAttribute("data-fullscreen");
});

function signedIn(fields: Partial<User> = {}) {
  const stored = storeSignedInUser(fields);
  vi.spyOn(apiClient, "getProfile").mockResolvedValue(stored);
}

async function showAt(path: string) {
  renderAt(path, <AppFrame />);
  // A screen's chunk is loaded (and here first compiled) when it is first shown.
  await waitFor(
    () => {
      expect(screen.queryAllByText(/^Loading/)).toEqual([]);
    },
    { timeout: 15_000 },
  );
}

const rail = () => screen.queryByRole("navigation", { name: "Main" });

describe("routes and guards", () => {
  it.each([
    ["/", true, "/track"],
    ["/", false, "/signin"],
    ["/history", false, "/signup"],
    ["/signin", true, "/track"],
    ["/reset-password/abc", true, "/track"],
    ["/track", false, "/signin"],
    ["/onboarding", false, "/signin"],
  ])("%s, signed in %s, ends on %s", async (path, isSignedIn, end) => {
    if (isSignedIn) signedIn();
    await showAt(path);
    await waitFor(() => {
      expect(shownLocation()).toBe(end);
    });
  });

  it.each([
    ["/track", "Loading..."],
    ["/onboarding", "Loading..."],
    ["/history", "Loading your dashboard..."],
  ])("%s shows the centred spinner while the session starts", (path, label) => {
    signedIn();
    renderAt(path, <AppFrame />);
    expect(screen.getByText(label).closest("[role=status]")?.querySelector("svg")).toBeTruthy();
  });

  it.each([
    [undefined, "/settings/areas"],
    [null, "/settings/areas"],
    [true, "/settings/areas"],
    [false, "/settings/activities"],
  ])("/settings with use_areas %s goes to %s", async (useAreas, end) => {
    signedIn({ use_areas: useAreas });
    await showAt("/settings");
    await waitFor(() => {
      expect(shownLocation()).toBe(end);
    });
  });

  it("shows the not-found page for an unknown address", async () => {
    await showAt("/nowhere");
    expect(screen.getByText("This page could not be found.")).toBeTruthy();
    expect(document.title).toBe("404: This page could not be found.");
  });
});

describe("the navigation rail", () => {
  it("shows on signed-in screens and marks the statistics item on the period views", async () => {
    signedIn();
    await showAt("/weekly");
    expect(screen.getByRole("heading", { name: "Weekly View" })).toBeTruthy();
    expect(rail()).not.toBeNull();
    expect(screen.getByRole("link", { name: "Statistics" }).getAttribute("aria-current")).toBe(
      "page",
    );
    expect(screen.getByRole("link", { name: "Track" }).getAttribute("aria-current")).toBeNull();
  });

  it("stays away from onboarding, and the content is not indented there", async () => {
    signedIn();
    await showAt("/onboarding");
    expect(rail()).toBeNull();
    expect(document.querySelector("[data-rail]")?.getAttribute("data-rail")).toBe("hidden");
  });

  it("leaves while the track screen is in full screen, together with the indentation", async () => {
    signedIn();
    await showAt("/track");
    expect(rail()).not.toBeNull();
    act(() => {
      document.documentElement.setAttribute("data-fullscreen", "true");
    });
    await waitFor(() => {
      expect(rail()).toBeNull();
    });
    expect(document.querySelector("[data-rail]")?.getAttribute("data-rail")).toBe("hidden");
    act(() => {
      document.documentElement.removeAttribute("data-fullscreen");
    });
    await waitFor(() => {
      expect(rail()).not.toBeNull();
    });
  });

  it.each([
    ["/track", "/signin"],
    ["/history", "/signup"],
  ])("signing out on %s ends on %s", async (path, end) => {
    signedIn();
    await showAt(path);
    fireEvent.click(screen.getByRole("button", { name: "Sign Out" }));
    await waitFor(() => {
      expect(shownLocation()).toBe(end);
    });
    expect(TokenStorage.getAccessToken()).toBeNull();
  });

  it("puts a red dot on Track while an entry runs", async () => {
    signedIn();
    await showAt("/history");
    expect(screen.queryByRole("status", { name: "Tracking in progress" })).toBeNull();
    // The server tells every connection: the history holds one of its own.
    act(() => {
      for (const socket of FakeWebSocket.sockets) {
        socket.accept();
        socket.receive({ type: "tracking_started", entry: timeEntry() });
      }
    });
    expect(screen.getByRole("status", { name: "Tracking in progress" })).toBeTruthy();
  });

  it("stores an explicit light theme when toggled in a dark system appearance", async () => {
    vi.spyOn(window, "matchMedia").mockImplementation(
      (query) =>
        ({
          matches: true,
          media: query,
          addEventListener: () => undefined,
          removeEventListener: () => undefined,
        }) as unknown as MediaQueryList,
    );
    signedIn();
    await showAt("/track");
    expect(document.documentElement.classList.contains("dark")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Theme" }));
    expect(localStorage.getItem("theme")).toBe("light");
    expect(document.documentElement.classList.contains("light")).toBe(true);
  });
});

describe("the settings frame", () => {
  const tabs = () =>
    screen
      .getAllByRole("link")
      .filter((link) => link.closest("nav")?.getAttribute("aria-label") === "Settings")
      .map((link) => [link.textContent, link.getAttribute("aria-current")]);

  it("offers the areas tab while areas are in use, and marks the tab shown", async () => {
    signedIn({ use_areas: null });
    vi.spyOn(apiClient, "listAreas").mockResolvedValue([]);
    await showAt("/settings/areas");
    await screen.findByText("No Life Areas Created Yet");
    expect(screen.getByRole("heading", { name: "Settings" })).toBeTruthy();
    expect(screen.getByText("— Manage your life areas and activities")).toBeTruthy();
    expect(tabs()).toEqual([
      ["Life Areas", "page"],
      ["Activities", null],
    ]);

    fireEvent.click(screen.getByRole("link", { name: "Activities" }));
    await waitFor(() => {
      expect(tabs()).toEqual([
        ["Life Areas", null],
        ["Activities", "page"],
      ]);
    });
  });

  it("hides the areas tab when areas are off", async () => {
    signedIn({ use_areas: false });
    await showAt("/settings/activities");
    expect(screen.getByText("— Manage your activities")).toBeTruthy();
    expect(tabs()).toEqual([["Activities", "page"]]);
  });
});

describe("the credential store notice", () => {
  function inShell(tokens: StoredShellTokens | null) {
    installBridge({ tokens });
    TokenStorage.load();
    vi.spyOn(apiClient, "login").mockResolvedValue({
      tokens: { access: "a", refresh: "r" },
      user: user(),
    });
  }

  async function signIn() {
    await screen.findByRole("heading", { name: "Sign In" });
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "ada@example.com" } });
    fireEvent.change(screen.getByLabelText("Password"), { target: { value: "secret" } });
    fireEvent.click(screen.getByRole("button", { name: "Sign In" }));
    await waitFor(() => {
      expect(shownLocation()).toBe("/track");
    });
  }

  it("tells once per start, at the first sign-in, that an unreadable store keeps nothing", async () => {
    inShell(null);
    await showAt("/signin");
    expect(screen.queryByText(CREDENTIAL_STORE_NOTICE)).toBeNull();
    await signIn();
    expect(await screen.findByText(CREDENTIAL_STORE_NOTICE)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Sign Out" }));
    await waitFor(() => {
      expect(shownLocation()).toBe("/signin");
    });
    await signIn();
    expect(screen.getAllByText(CREDENTIAL_STORE_NOTICE)).toHaveLength(1);
  });

  it("says nothing when the store could be read", async () => {
    inShell({ access_token: null, refresh_token: null });
    await showAt("/signin");
    await signIn();
    expect(screen.queryByText(CREDENTIAL_STORE_NOTICE)).toBeNull();
  });
});
