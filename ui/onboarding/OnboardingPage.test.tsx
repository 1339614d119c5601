import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { apiClient } from "../core/api/apiClient";
import { ApiRequestError } from "../core/api/errors";
import type { Area } from "../core/records";
import { deferred } from "../testing/fakeFetch";
import { fakeAuth, FakeAuthProvider } from "../testing/fakeAuth";
import { renderAt, shownLocation } from "../testing/renderAt";
import { user } from "../testing/users";
import { OnboardingPage } from "./OnboardingPage";

vi.mock("../core/pageLocation");

const AREAS: Area[] = [
  { id: 1, name: "Work", color: "#3b82f6" },
  { id: 2, name: "Health", color: null },
];
const NEW_USER = user({ onboarding_completed: false, use_areas: true });

function showOnboarding(
  auth = fakeAuth(NEW_USER),
  areas: Promise<Area[]> = Promise.resolve(AREAS),
) {
  vi.spyOn(apiClient, "listAreas").mockReturnValue(areas);
  renderAt(
    "/onboarding",
    <FakeAuthProvider value={auth}>
      <OnboardingPage />
    </FakeAuthProvider>,
  );
  return auth;
}

const button = (name: string) => screen.getByRole<HTMLButtonElement>("button", { name });
const areasSwitch = () => screen.getByRole("switch", { name: "Use Life Areas" });

describe("the onboarding screen", () => {
  it("shows the starting areas as chips, grey where an area has no colour", async () => {
    showOnboarding();
    expect(screen.getByRole("heading", { name: "Welcome to hourloom!" })).toBeTruthy();
    expect(areasSwitch().getAttribute("aria-checked")).toBe("true");
    const chips = await screen.findAllByRole("listitem");
    expect(chips.map((chip) => chip.textContent)).toEqual(["Work", "Health"]);
    const dots = chips.map((chip) => (chip.firstElementChild as HTMLElement).style.backgroundColor);
    expect(dots[1]).toMatch(/#888|rgb\(136, 136, 136\)/);
    expect(
      screen.getByText("Default areas to get you started. Rename, add, or remove them anytime."),
    ).toBeTruthy();

    fireEvent.click(areasSwitch());
    expect(screen.queryAllByRole("listitem")).toEqual([]);
    expect(
      screen.getByText(
        "You can still track activities — they just won't be grouped into categories.",
      ),
    ).toBeTruthy();
  });

  it.each([
    [true, "/settings/areas?tour=onboarding&offset=0&total=10"],
    [false, "/settings/activities?tour=onboarding&offset=0&total=8"],
  ])("continues with areas %s: saves the choice, then opens %s", async (useAreas, address) => {
    const answer = deferred<ReturnType<typeof user>>();
    const update = vi.spyOn(apiClient, "updateProfile").mockReturnValue(answer.promise);
    const auth = showOnboarding();
    if (!useAreas) fireEvent.click(areasSwitch());

    fireEvent.click(button("Continue"));
    expect(update).toHaveBeenCalledWith({ use_areas: useAreas });
    // Both buttons wait for the answer; Continue says so.
    expect(button("Skip").disabled).toBe(true);
    expect(button("Saving...").disabled).toBe(true);

    const saved = user({ onboarding_completed: false, use_areas: useAreas });
    answer.resolve(saved);
    await waitFor(() => {
      expect(shownLocation()).toBe(address);
    });
    expect(auth.updateUser).toHaveBeenCalledWith(saved);
  });

  it("skips: completes onboarding with the switch's value and opens /track", async () => {
    const done = user({ onboarding_completed: true, use_areas: false });
    const complete = vi.spyOn(apiClient, "completeOnboarding").mockResolvedValue(done);
    const auth = showOnboarding();
    fireEvent.click(areasSwitch());
    fireEvent.click(button("Skip"));
    await waitFor(() => {
      expect(shownLocation()).toBe("/track");
    });
    expect(complete).toHaveBeenCalledWith(false);
    expect(auth.updateUser).toHaveBeenCalledWith(done);
  });

  it("stays on a failure, logs it, and gives the buttons back", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "completeOnboarding").mockRejectedValue(
      new ApiRequestError("Server error", 500),
    );
    const auth = showOnboarding();
    fireEvent.click(button("Skip"));
    await screen.findByRole("alert");
    expect(logged).toHaveBeenCalledWith("Failed to complete onboarding:", expect.any(Error));
    expect(button("Skip").disabled).toBe(false);
    expect(button("Continue").disabled).toBe(false);
    expect(shownLocation()).toBe("/onboarding");
    expect(auth.updateUser).not.toHaveBeenCalled();
  });

  it("shows no chips when the areas cannot be read", async () => {
    showOnboarding(fakeAuth(NEW_USER), Promise.reject(new Error("offline")));
    await waitFor(() => {
      expect(screen.queryByText("Loading...")).toBeNull();
    });
    expect(screen.queryAllByRole("listitem")).toEqual([]);
  });

  it.each([
    ["an onboarded user", user({ onboarding_completed: true }), "/track"],
    ["no user", null, "/signin"],
  ])("sends %s on to its place", (_, signedIn, address) => {
    showOnboarding(fakeAuth(signedIn));
    expect(shownLocation()).toBe(address);
  });

  it("waits while a sign-in is under way", () => {
    showOnboarding(fakeAuth(null, { isLoading: true }));
    expect(screen.getByText("Loading...")).toBeTruthy();
    expect(screen.queryByRole("button")).toBeNull();
    expect(shownLocation()).toBe("/onboarding");
  });
});
