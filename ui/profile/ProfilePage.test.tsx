import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installBridge } from "../testing/fakeBridge";
import { installFakeWebSocket } from "../testing/fakeWebSocket";
import { shownLocation } from "../testing/renderAt";
import { renderAppAt } from "../testing/renderApp";
import { tokenExpiringIn } from "../testing/tokens";
import { storeSignedInUser, user } from "../testing/users";
import { apiClient } from "../core/api/apiClient";
import { ApiRequestError } from "../core/api/errors";
import { loadPageLocation } from "../core/pageLocation";
import type { User } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";

vi.mock("../core/pageLocation");

// Each test draws the whole frame, and the zone list's 72 rows at every opening: on a busy
// machine that takes seconds, not a fault.
vi.setConfig({ testTimeout: 20_000 });

// The screen's chunk loads once here, not inside the first test's time.
beforeAll(async () => {
  await import("./ProfilePage");
}, 60_000);

beforeEach(() => {
  installFakeWebSocket();
  vi.spyOn(apiClient, "getCurrentTracking").mockResolvedValue(null);
  vi.spyOn(apiClient, "listActivities").mockResolvedValue([]);
});

async function showProfile(fields: Partial<User> = {}) {
  const stored = storeSignedInUser(fields);
  vi.spyOn(apiClient, "getProfile").mockResolvedValue(stored);
  renderAppAt("/profile");
  await screen.findByRole("heading", { name: "Profile" });
  return stored;
}

const main = () => within(screen.getByRole("main"));
const chooser = () => main().getByRole("combobox", { name: /^Timezone/ });
const toasts = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);

function chooseZone(search: string, city: RegExp) {
  fireEvent.click(chooser());
  fireEvent.change(screen.getByPlaceholderText("Search timezone..."), {
    target: { value: search },
  });
  fireEvent.click(screen.getByRole("option", { name: city }));
}

describe("the profile's time zone", () => {
  it("sends nothing for a choice taken back, and saves the one kept", async () => {
    await showProfile({ timezone: "UTC" });
    const update = vi
      .spyOn(apiClient, "updateProfile")
      .mockResolvedValue(user({ timezone: "America/New_York" }));

    chooseZone("york", /^New York \(GMT-\d\)$/);
    expect(chooser().textContent).toMatch(/^New York/);
    fireEvent.click(main().getByRole("button", { name: "Cancel" }));
    expect(chooser().textContent).toMatch(/^UTC \(GMT/);
    expect(main().queryByRole("button", { name: "Save" })).toBeNull();

    chooseZone("york", /^New York/);
    chooseZone("utc", /^UTC/);
    expect(main().queryByRole("button", { name: "Save" })).toBeNull();
    expect(update).not.toHaveBeenCalled();

    chooseZone("york", /^New York/);
    fireEvent.click(main().getByRole("button", { name: "Save" }));
    await main().findByText("Saved");
    expect(update.mock.calls).toEqual([[{ timezone: "America/New_York" }]]);
    expect(TokenStorage.getUser()?.timezone).toBe("America/New_York");
    expect(main().queryByRole("button", { name: "Save" })).toBeNull();
  });

  it("says why a zone was refused, and keeps the choice", async () => {
    await showProfile({ timezone: "UTC" });
    vi.spyOn(apiClient, "updateProfile").mockRejectedValue(
      new ApiRequestError("Unknown time zone.", 400, { timezone: ["Unknown time zone."] }),
    );
    chooseZone("tokyo", /^Tokyo/);
    fireEvent.click(main().getByRole("button", { name: "Save" }));
    await main().findByText("Unknown time zone.");
    expect(chooser().textContent).toMatch(/^Tokyo/);
    expect(TokenStorage.getUser()?.timezone).toBe("UTC");
  });

  it("says when no zone matches the search", async () => {
    await showProfile();
    fireEvent.click(chooser());
    fireEvent.change(screen.getByPlaceholderText("Search timezone..."), {
      target: { value: "atlantis" },
    });
    expect(screen.getByText("No timezone found.")).toBeTruthy();
    expect(screen.queryByRole("option")).toBeNull();
  });
});

describe("the password forms", () => {
  it("shows every message of an empty form at once, and a refusal beside its field", async () => {
    await showProfile();
    const change = vi.spyOn(apiClient, "changePassword").mockRejectedValue(
      new ApiRequestError("Current password is incorrect.", 400, {
        current_password: ["Current password is incorrect."],
      }),
    );
    fireEvent.click(main().getByRole("button", { name: "Change password" }));
    fireEvent.click(main().getByRole("button", { name: "Change Password" }));
    for (const message of [
      "Current password is required",
      "New password is required",
      "Please confirm your new password",
    ]) {
      expect(main().getByText(message)).toBeTruthy();
    }
    expect(change).not.toHaveBeenCalled();

    fireEvent.change(main().getByLabelText("Current Password"), { target: { value: "wrong" } });
    expect(main().queryByText("Current password is required")).toBeNull();
    expect(main().getByText("New password is required")).toBeTruthy();
    fireEvent.change(main().getByLabelText("New Password"), { target: { value: "brand new pw" } });
    fireEvent.change(main().getByLabelText("Confirm New Password"), {
      target: { value: "brand new pw" },
    });
    fireEvent.click(main().getByRole("button", { name: "Change Password" }));
    await main().findByText("Current password is incorrect.");
    expect(change.mock.calls).toEqual([["wrong", "brand new pw", "brand new pw"]]);
    expect(main().getByLabelText("Current Password").getAttribute("aria-invalid")).toBe("true");
  });

  it("lets a social-only account create a password without the current one", async () => {
    TokenStorage.setSocialAccount({ provider: "google", name: "Ada Lovelace" });
    await showProfile({ has_password: false });
    const set = vi.spyOn(apiClient, "setPassword").mockResolvedValue();
    vi.mocked(apiClient.getProfile).mockResolvedValue(user({ has_password: true }));
    expect(main().getByText("Google · Ada Lovelace")).toBeTruthy();

    fireEvent.click(main().getByRole("button", { name: "Create password" }));
    expect(main().queryByLabelText("Current Password")).toBeNull();
    fireEvent.change(main().getByLabelText("New Password"), { target: { value: "12345678" } });
    fireEvent.change(main().getByLabelText("Confirm New Password"), {
      target: { value: "12345678" },
    });
    const show = main().getAllByRole("button", { name: "Show password" })[0];
    if (!show) throw new Error("no eye button");
    fireEvent.click(show);
    expect(main().getByLabelText("New Password").getAttribute("type")).toBe("text");
    fireEvent.click(main().getByRole("button", { name: "Set Password" }));

    await waitFor(() => {
      expect(toasts()).toContain(
        "Password set successfully! You can now sign in with your email and password.",
      );
    });
    expect(set.mock.calls).toEqual([["12345678", "12345678"]]);
    // The account has a password now: the row offers to change it, with an empty form.
    await main().findByRole("button", { name: "Change password" });
    expect(main().getByLabelText("New Password")).toHaveProperty("value", "");
  });
});

describe("the destructive actions", () => {
  const confirmField = (card: string) =>
    within(main().getByRole("form", { name: card })).getByRole("textbox", {
      name: 'Type "delete" to confirm',
    });
  const actionButton = (card: string, name: string) =>
    within(main().getByRole("form", { name: card })).getByRole("button", { name });

  it("clears all data only for the word typed in lower case, then closes by itself", async () => {
    await showProfile();
    const clear = vi.spyOn(apiClient, "clearAllData").mockResolvedValue();
    fireEvent.click(main().getByRole("button", { name: "Clear all data", expanded: false }));

    for (const typed of ["Delete", "delete ", "DELETE"]) {
      fireEvent.change(confirmField("Clear all data"), { target: { value: typed } });
      expect(actionButton("Clear all data", "Clear all data")).toHaveProperty("disabled", true);
    }
    fireEvent.change(confirmField("Clear all data"), { target: { value: "delete" } });
    fireEvent.click(actionButton("Clear all data", "Clear all data"));

    await main().findByText("All data cleared successfully.");
    expect(clear).toHaveBeenCalledTimes(1);
    const trigger = main().getByRole("button", { name: "Clear all data" });
    expect(trigger.getAttribute("aria-expanded")).toBe("true");
    await waitFor(
      () => {
        expect(main().queryByText("All data cleared successfully.")).toBeNull();
      },
      { timeout: 3_000 },
    );
    expect(trigger.getAttribute("aria-expanded")).toBe("false");
  });

  it("keeps the card open with the reason when clearing fails", async () => {
    await showProfile();
    vi.spyOn(apiClient, "clearAllData").mockRejectedValue(new Error(""));
    fireEvent.click(main().getByRole("button", { name: "Clear all data", expanded: false }));
    fireEvent.change(confirmField("Clear all data"), { target: { value: "delete" } });
    fireEvent.click(actionButton("Clear all data", "Clear all data"));
    await main().findByText("Failed to clear data. Please try again.");
    expect(confirmField("Clear all data")).toHaveProperty("value", "delete");
  });

  it("deletes the account, forgets every stored token and goes to the sign-in screen", async () => {
    const bridge = installBridge({
      tokens: { access_token: tokenExpiringIn(3600), refresh_token: "refresh" },
    });
    TokenStorage.load();
    await showProfile();
    const remove = vi.spyOn(apiClient, "deleteAccount").mockResolvedValue();
    expect(bridge.store.size).toBe(2);
    // The credential store answers only when told to.
    const removals: (() => void)[] = [];
    vi.mocked(bridge.credentials.delete).mockImplementation(
      (name) =>
        new Promise((resolve) => {
          removals.push(() => {
            bridge.store.delete(name);
            resolve();
          });
        }),
    );

    fireEvent.click(main().getByRole("button", { name: "Delete account" }));
    fireEvent.change(confirmField("Delete account"), { target: { value: "Delete" } });
    expect(actionButton("Delete account", "Delete my account")).toHaveProperty("disabled", true);
    fireEvent.change(confirmField("Delete account"), { target: { value: "delete" } });
    fireEvent.click(actionButton("Delete account", "Delete my account"));

    await waitFor(() => {
      expect(removals).toHaveLength(2);
    });
    expect(remove).toHaveBeenCalledTimes(1);
    // No new page while the credential store still holds a token it would hand to that page.
    expect(loadPageLocation).not.toHaveBeenCalled();
    for (const done of removals) done();
    await waitFor(() => {
      expect(loadPageLocation).toHaveBeenCalledWith("/signin");
    });
    expect(bridge.store.size).toBe(0);
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(localStorage.getItem(TokenStorage.USER_KEY)).toBeNull();
  });
});

it("restarts the tour at its first screen, without areas at the activities", async () => {
  await showProfile({ use_areas: false, onboarding_completed: true });
  const update = vi
    .spyOn(apiClient, "updateProfile")
    .mockResolvedValue(user({ use_areas: false, onboarding_completed: false }));
  fireEvent.click(main().getByRole("button", { name: "Restart onboarding tour" }));
  await waitFor(() => {
    expect(shownLocation()).toBe("/settings/activities?tour=onboarding&offset=0&total=8");
  });
  expect(update.mock.calls).toEqual([
    [{ onboarding_completed: false, activity_form_tour_completed: false }],
  ]);
});
