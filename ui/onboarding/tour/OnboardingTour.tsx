import { useLayoutEffect, useMemo, useRef, useState } from "react";
import type { NavigateFunction } from "react-router";
import { isSessionExpiredError } from "../../core/api/errors";
import { useAuth } from "../../core/session/useAuth";
import { useDataStore } from "../../core/store/dataStore";
import { GuidedTour } from "../../core/tour/GuidedTour";
import type { TourStep } from "../../core/tour/tourStep";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import { completeOnboarding } from "../onboardingRequests";
import { demoActivities } from "./demoActivities";
import {
  backAddress,
  nextAddress,
  PROFILE_TOUR_ADDRESS,
  type TourPosition,
  type TourScreen,
} from "./handOver";
import {
  activitiesSteps,
  areasSteps,
  historySteps,
  profileSteps,
  statisticsSteps,
  trackSteps,
  type DemoTracking,
} from "./onboardingSteps";
import { useScreenReady } from "./useScreenReady";

interface OnboardingTourProps {
  screen: TourScreen;
  position: TourPosition;
  /** The frame's: it outlives this screen's tour, which ends by leaving. */
  navigate: NavigateFunction;
}

function logTrackingFailure(error: unknown) {
  if (!isSessionExpiredError(error))
    console.error("Failed to run the tour's demo tracking:", error);
}

/** Starts and switches the demo activities with what is being tracked at that moment. */
function useDemoTracking(): DemoTracking {
  const tracking = useTimeTracking();
  const latest = useRef(tracking);
  useLayoutEffect(() => {
    latest.current = tracking;
  });
  // A step entered twice in a row (a development build does so) must not start twice.
  const startedOnce = useRef(false);
  return useMemo<DemoTracking>(
    () => ({
      startIfIdle(activityId) {
        const { currentEntry, startTracking } = latest.current;
        if (currentEntry !== null || startedOnce.current) return;
        startedOnce.current = true;
        startTracking(activityId).catch(logTrackingFailure);
      },
      switchTo(activityId) {
        const { currentEntry, startTracking, switchTracking } = latest.current;
        if (currentEntry?.activity_id === activityId) return;
        const run = currentEntry === null ? startTracking : switchTracking;
        run(activityId).catch(logTrackingFailure);
      },
    }),
    [],
  );
}

function stepsFor(screen: TourScreen, demo: DemoTracking): TourStep[] {
  switch (screen) {
    case "areas":
      return areasSteps();
    case "activities":
      return activitiesSteps();
    case "track":
      return trackSteps(demoActivities(useDataStore.getState().activities), demo);
    case "history":
      return historySteps();
    case "statistics":
      return statisticsSteps();
    case "profile":
      return profileSteps();
  }
}

/** One screen's part of the onboarding tour, once the screen has drawn what it explains. */
export function OnboardingTour(props: OnboardingTourProps) {
  const ready = useScreenReady(props.screen);
  return ready ? <ScreenTour {...props} /> : null;
}

function ScreenTour({ screen, position, navigate }: OnboardingTourProps) {
  const { user, updateUser } = useAuth();
  const usesAreas = user?.use_areas ?? true;
  const demo = useDemoTracking();
  // Chosen once: the catalogue reloads while the demo runs, and the texts must not change.
  const [steps] = useState(() => stepsFor(screen, demo));

  const completeThenOpen = (address: string) => {
    void completeOnboarding(usesAreas, updateUser).then(() => navigate(address));
  };

  // The profile's closing step stands outside the count and only leads to the track screen.
  if (screen === "profile")
    return (
      <GuidedTour
        steps={steps}
        onComplete={() => void navigate("/track")}
        onSkip={() => void navigate("/track")}
      />
    );

  const { offset, total, startFromEnd } = position;
  const back = backAddress(screen, offset, total, usesAreas);
  const forward = nextAddress(screen, offset, total);
  return (
    <GuidedTour
      steps={steps}
      globalOffset={offset}
      {...(total !== null && { globalTotal: total })}
      startFromEnd={startFromEnd}
      {...(back !== null && { onBackToPreviousScreen: () => void navigate(back) })}
      onComplete={() => {
        if (forward === null) completeThenOpen(PROFILE_TOUR_ADDRESS);
        else void navigate(forward);
      }}
      onSkip={() => {
        completeThenOpen(screen === "statistics" ? PROFILE_TOUR_ADDRESS : "/track");
      }}
    />
  );
}
