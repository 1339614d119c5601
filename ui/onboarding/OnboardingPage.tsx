import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The onboarding screen ("/onboarding"), loaded as its own chunk. */
export function OnboardingPage() {
  return (
    <ScreenPlaceholder
      title="Welcome to hourloom!"
      note="The guided setup of your areas and activities is coming in a later version of hourloom. You can go straight on for now."
      trackLink="Continue to Track"
    />
  );
}
