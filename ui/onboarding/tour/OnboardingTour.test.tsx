import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { useLocation } from "react-router";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import type { User } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { activityTileAnchor, tourAnchor, type TourAnchor } from "../../core/ui/tourAnchors";
import {
  TimeTrackingContext,
  type TimeTrackingContextValue,
} from "../../core/tracking/trackingContext";
import { fakeAuth, FakeAuthProvider } from "../../testing/fakeAuth";
import { renderAt, shownLocation } from "../../testing/renderAt";
import { area, activity as record, timeEntry } from "../../testing/records";
import { user } from "../../testing/users";
import { OnboardingTourLauncher } from "../OnboardingTourLauncher";
import { DEMO_SWITCH_DELAY_MS } from "./onboardingSteps";

vi.mock("../../core/pageLocation");

const NEW_USER = user({ onboarding_completed: false, use_areas: true });
const AREAS = [area({ id: 1, name: "Work", color: "#3b82f6" })];

const activity = (id: number, name: string, areaId: number, trackable = true) =>
  record({ id, name, order: id, trackable, assignments: [{ area_id: areaId, percentage: 100 }] });
const CATALOGUE = [
  activity(1, "Deep Work", 1),
  activity(2, "Code Review", 1),
  activity(3, "Running", 2),
];

function tracking(fields: Partial<TimeTrackingContextValue> = {}): TimeTrackingContextValue {
  return {
    currentEntry: null,
    isLoading: false,
    error: null,
    isWebSocketConnected: true,
    startTracking: vi.fn(() => Promise.resolve()),
    switchTracking: vi.fn(() => Promise.resolve()),
    stopTracking: vi.fn(() => Promise.resolve()),
    deleteTimeEntry: vi.fn(() => Promise.resolve()),
    refreshCurrentTracking: vi.fn(() => Promise.resolve()),
    clearError: vi.fn(),
    refreshNotification: vi.fn(),
    ...fields,
  };
}

/** Stands in for the screens: just the anchors their steps look for, by path. */
function Screens({ anchors }: { anchors: Partial<Record<string, TourAnchor[]>> }) {
  const { pathname } = useLocation();
  return <Anchors names={anchors[pathname] ?? []} />;
}

function Anchors({ names }: { names: TourAnchor[] }) {
  return (
    <>
      {names.map((name) => (
        <div key={name} {...tourAnchor(name)}>
          {name}
        </div>
      ))}
    </>
  );
}

interface Shown {
  auth: ReturnType<typeof fakeAuth>;
  track: TimeTrackingContextValue;
}

function showTour(
  address: string,
  page: ReactNode,
  {
    signedIn = NEW_USER,
    track = tracking(),
  }: { signedIn?: User; track?: TimeTrackingContextValue } = {},
): Shown {
  const auth = fakeAuth(signedIn);
  renderAt(
    address,
    <FakeAuthProvider value={auth}>
      <TimeTrackingContext value={track}>
        {page}
        <OnboardingTourLauncher />
      </TimeTrackingContext>
    </FakeAuthProvider>,
  );
  return { auth, track };
}

const card = (title: string) => screen.findByRole("dialog", { name: title });
const press = async (title: string, button: string) => {
  fireEvent.click(within(await card(title)).getByRole("button", { name: button }));
};
/** With the clock faked, the card must already be there. */
const pressNow = (title: string, button: string) => {
  fireEvent.click(
    within(screen.getByRole("dialog", { name: title })).getByRole("button", { name: button }),
  );
};

const AREA_SCREENS = {
  "/settings/areas": ["add-area-button", "area-card"],
  "/settings/activities": ["add-activity-button", "activity-item"],
} satisfies Record<string, TourAnchor[]>;

beforeAll(async () => {
  // The launcher fetches the tour on first use; have it at hand, as a second use would.
  await import("./OnboardingTour");
});

beforeEach(() => {
  useDataStore.setState({
    areas: AREAS,
    activities: CATALOGUE,
    fetchAreas: () => Promise.resolve(AREAS),
    fetchActivities: () => Promise.resolve(CATALOGUE),
  });
});

afterEach(() => {
  vi.useRealTimers();
  useDataStore.getState().clearCache();
});

describe("the onboarding tour across the screens", () => {
  it("walks the areas screen and hands over to the activities screen", async () => {
    showTour(
      "/settings/areas?tour=onboarding&offset=0&total=10",
      <Screens anchors={AREA_SCREENS} />,
    );
    expect((await card("Area Card")).textContent).toContain("1 / 10");
    await press("Area Card", "Next");
    expect((await card("Add More Areas")).textContent).toContain("2 / 10");
    await press("Add More Areas", "Continue to Activities");
    expect(shownLocation()).toBe("/settings/activities?tour=onboarding&offset=2&total=10");
    expect((await card("What are Activities?")).textContent).toContain("3 / 10");
  });

  it("goes on from an areas screen without areas with the first step alone", async () => {
    useDataStore.setState({ areas: [], fetchAreas: () => Promise.resolve([]) });
    showTour("/settings/areas?tour=onboarding&offset=0&total=10", <p>No Life Areas Created Yet</p>);
    await press("Area Card", "Next");
    expect(shownLocation()).toBe("/settings/activities?tour=onboarding&offset=2&total=10");
  });

  it.each([
    [
      true,
      "/settings/activities?tour=onboarding&offset=2&total=10",
      "/settings/areas?tour=onboarding&offset=0&total=10&startFromEnd=1",
    ],
    [false, "/settings/activities?tour=onboarding&offset=0&total=8", null],
  ])(
    "offers Back on the activities screen's first step only with areas (%s)",
    async (useAreas, address, back) => {
      showTour(address, <Screens anchors={AREA_SCREENS} />, {
        signedIn: user({ onboarding_completed: false, use_areas: useAreas }),
      });
      const first = await card("What are Activities?");
      const backButton = within(first).queryByRole("button", { name: "Back" });
      if (back === null) {
        expect(backButton).toBeNull();
        return;
      }
      fireEvent.click(backButton as HTMLElement);
      expect(shownLocation()).toBe(back);
      // Back at the areas screen's last step.
      expect((await card("Add More Areas")).textContent).toContain("2 / 10");
    },
  );

  it("starts the first demo activity, switches to one of another area 5 s later, then goes on", async () => {
    const { track } = showTour(
      "/track?tour=onboarding&offset=5&total=10",
      <>
        <div {...tourAnchor("activity-tile")}>Deep Work</div>
        <div {...tourAnchor(activityTileAnchor(2))}>Code Review</div>
        <div {...tourAnchor(activityTileAnchor(3))}>Running</div>
      </>,
    );
    const first = await card("Track Your Time");
    expect(first.textContent).toContain('Let’s try — we’ll start "Deep Work" for you.');
    expect(first.textContent).toContain("6 / 10");
    expect(track.startTracking).toHaveBeenCalledWith(1);

    vi.useFakeTimers();
    pressNow("Track Your Time", "Next");
    const second = screen.getByRole("dialog", { name: "Switch Activities" });
    expect(second.textContent).toContain('Now let’s switch to "Running"');
    await act(() => vi.advanceTimersByTimeAsync(DEMO_SWITCH_DELAY_MS - 1));
    expect(track.switchTracking).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    // Nothing was running in this stand-in, so the switch starts it.
    expect(track.startTracking).toHaveBeenLastCalledWith(3);

    pressNow("Switch Activities", "Continue");
    expect(shownLocation()).toBe("/history?tour=onboarding&offset=7&total=10");
  });

  it("leaves a running entry alone on entering, and switches it 5 s into the next step", async () => {
    const running = tracking({ currentEntry: timeEntry({ activity_id: 2 }) });
    const { track } = showTour(
      "/track?tour=onboarding&offset=5&total=10",
      <Anchors names={["activity-tile"]} />,
      { track: running },
    );
    await card("Track Your Time");
    expect(track.startTracking).not.toHaveBeenCalled();

    vi.useFakeTimers();
    pressNow("Track Your Time", "Next");
    await act(() => vi.advanceTimersByTimeAsync(DEMO_SWITCH_DELAY_MS));
    expect(track.switchTracking).toHaveBeenCalledWith(3);
  });

  it("forgets the switch when the step is left before it", async () => {
    const { track } = showTour(
      "/track?tour=onboarding&offset=5&total=10",
      <Anchors names={["activity-tile"]} />,
      { track: tracking({ currentEntry: timeEntry({ activity_id: 1 }) }) },
    );
    await card("Track Your Time");
    vi.useFakeTimers();
    pressNow("Track Your Time", "Next");
    await act(() => vi.advanceTimersByTimeAsync(DEMO_SWITCH_DELAY_MS - 100));
    pressNow("Switch Activities", "Continue");
    await act(() => vi.advanceTimersByTimeAsync(DEMO_SWITCH_DELAY_MS));
    expect(track.switchTracking).not.toHaveBeenCalled();
    expect(shownLocation()).toBe("/history?tour=onboarding&offset=7&total=10");
  });

  it("shows only the first track step with a single trackable activity", async () => {
    useDataStore.setState({
      activities: [activity(1, "Deep Work", 1), activity(2, "Folder", 1, false)],
    });
    const { track } = showTour(
      "/track?tour=onboarding&offset=3&total=8",
      <Anchors names={["activity-tile"]} />,
    );
    expect((await card("Track Your Time")).textContent).toContain("4 / 8");
    expect(track.startTracking).toHaveBeenCalledWith(1);
    await press("Track Your Time", "Next");
    expect(shownLocation()).toBe("/history?tour=onboarding&offset=5&total=8");
  });

  it("completes onboarding on the statistics step and opens the profile's step", async () => {
    const done = user({ onboarding_completed: true });
    const complete = vi.spyOn(apiClient, "completeOnboarding").mockResolvedValue(done);
    const { auth } = showTour("/statistics?tour=onboarding&offset=9&total=10", null);
    expect((await card("You're All Set!")).textContent).toContain("10 / 10");
    await press("You're All Set!", "Go to Profile");
    await waitFor(() => {
      expect(shownLocation()).toBe("/profile?tour=onboarding");
    });
    expect(complete).toHaveBeenCalledWith(true);
    expect(auth.updateUser).toHaveBeenCalledWith(done);
  });

  it("goes back from the statistics step to the history screen's last step", async () => {
    showTour(
      "/statistics?tour=onboarding&offset=7&total=8",
      <Anchors names={["timeline-area", "date-navigation"]} />,
      {
        signedIn: user({ onboarding_completed: false, use_areas: false }),
      },
    );
    await press("You're All Set!", "Back");
    expect(shownLocation()).toBe("/history?tour=onboarding&offset=5&total=8&startFromEnd=1");
    expect((await card("Navigate History")).textContent).toContain("7 / 8");
  });

  it.each([
    ["works", true],
    ["fails", false],
  ])("skips from the history screen to /track whether completing %s", async (_, works) => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const complete = vi.spyOn(apiClient, "completeOnboarding");
    if (works) complete.mockResolvedValue(user());
    else complete.mockRejectedValue(new Error("offline"));
    showTour(
      "/history?tour=onboarding&offset=7&total=10",
      <Anchors names={["timeline-area", "date-navigation"]} />,
    );
    await press("Your History", "Skip tour");
    await waitFor(() => {
      expect(shownLocation()).toBe("/track");
    });
    expect(complete).toHaveBeenCalledWith(true);
    if (!works)
      expect(logged).toHaveBeenCalledWith("Failed to complete onboarding:", expect.any(Error));
  });

  it("shows the profile's step counted on its own, onboarded or not, and ends on /track", async () => {
    showTour("/profile?tour=onboarding&offset=9&total=10", <Anchors names={["clear-data"]} />, {
      signedIn: user({ onboarding_completed: true }),
    });
    expect((await card("Clear All Data")).textContent).toContain("1 / 1");
    await press("Clear All Data", "Got it!");
    expect(shownLocation()).toBe("/track");
  });

  it.each([
    [
      "an onboarded user",
      "/history?tour=onboarding&offset=7&total=10",
      user({ onboarding_completed: true }),
    ],
    ["an address without the tour", "/history", NEW_USER],
    ["a screen outside the tour", "/daily?tour=onboarding", NEW_USER],
  ])("shows nothing for %s", async (_, address, signedIn) => {
    showTour(address, <Anchors names={["timeline-area", "date-navigation"]} />, { signedIn });
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
