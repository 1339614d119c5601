import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The onboarding screen ("/onboarding"), loaded as its own chunk. */
export function OnboardingPage() {
  return <ScreenPlaceholder title="Welcome to hourloom!" />;
}
