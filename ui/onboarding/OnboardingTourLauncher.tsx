import { lazy, Suspense } from "react";
import { useLocation, useNavigate } from "react-router";
import { useAuth } from "../core/session/useAuth";
import { readTourPosition, tourScreenAt } from "./tour/handOver";

const OnboardingTour = lazy(async () => ({
  default: (await import("./tour/OnboardingTour")).OnboardingTour,
}));

/**
 * Shows the onboarding tour's steps over the screen the address names, while the address says
 * `tour=onboarding` and onboarding is still open (the profile's step shows regardless). It
 * lives in the frame, so that no screen imports another's code; the steps arrive on first use.
 */
export function OnboardingTourLauncher() {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const { user } = useAuth();
  const screen = tourScreenAt(pathname);
  const position = readTourPosition(search);
  if (!screen || !position.onboarding || !user) return null;
  if (screen !== "profile" && user.onboarding_completed) return null;
  return (
    <Suspense fallback={null}>
      <OnboardingTour
        key={pathname + search}
        screen={screen}
        position={position}
        navigate={navigate}
      />
    </Suspense>
  );
}
