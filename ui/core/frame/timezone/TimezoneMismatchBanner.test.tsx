import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { storeSignedInUser, user } from "../../../testing/users";
import { apiClient } from "../../api/apiClient";
import { AuthProvider } from "../../session/AuthProvider";
import { TimezoneMismatchBanner } from "./TimezoneMismatchBanner";
import { DISMISSED_KEY } from "./timezoneRules";

vi.mock("../../pageLocation");
vi.mock("./timezoneRules", async (original) => ({
  ...(await original<typeof import("./timezoneRules")>()),
  computerZone: () => "America/New_York",
}));

beforeEach(() => {
  const stored = storeSignedInUser({ timezone: "Europe/Berlin" });
  vi.spyOn(apiClient, "getProfile").mockResolvedValue(stored);
});

async function showBanner() {
  render(
    <AuthProvider>
      <TimezoneMismatchBanner />
    </AuthProvider>,
  );
  return screen.findByText("Timezone mismatch detected.");
}

describe("the time-zone banner", () => {
  it("names both zones", async () => {
    await showBanner();
    expect(screen.getByRole("status").textContent).toMatch(
      /Your browser is set to New York \(GMT-[45]\), but your profile uses Berlin \(GMT\+[12]\)\./,
    );
  });

  it("hides for this session when the user keeps the current zone", async () => {
    await showBanner();
    fireEvent.click(screen.getByRole("button", { name: "Keep current" }));
    expect(screen.queryByRole("status")).toBeNull();
    expect(sessionStorage.getItem(DISMISSED_KEY)).toBe("America/New_York");
  });

  it("updates the profile to the computer's zone and hides", async () => {
    const update = vi
      .spyOn(apiClient, "updateProfile")
      .mockResolvedValue(user({ timezone: "America/New_York" }));
    await showBanner();
    fireEvent.click(screen.getByRole("button", { name: "Update timezone" }));
    expect(screen.getByRole("button", { name: "Updating..." })).toHaveProperty("disabled", true);
    await waitFor(() => {
      expect(screen.queryByRole("status")).toBeNull();
    });
    expect(update).toHaveBeenCalledWith({ timezone: "America/New_York" });
  });

  it("stays with the error text when the update fails", async () => {
    vi.spyOn(apiClient, "updateProfile").mockRejectedValue(new Error(""));
    await showBanner();
    fireEvent.click(screen.getByRole("button", { name: "Update timezone" }));
    expect(await screen.findByText("Failed to update timezone")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Update timezone" })).toHaveProperty(
      "disabled",
      false,
    );
  });

  it("does not show when the user already chose to keep this zone", () => {
    sessionStorage.setItem(DISMISSED_KEY, "America/New_York");
    render(
      <AuthProvider>
        <TimezoneMismatchBanner />
      </AuthProvider>,
    );
    expect(screen.queryByRole("status")).toBeNull();
  });
});
