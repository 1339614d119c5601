import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The track screen ("/track"), loaded as its own chunk. */
export function TrackPage() {
  return (
    <ScreenPlaceholder
      title="Track Activities"
      description="Start and manage your time tracking"
      note="Tracking your activities is coming in a later version of hourloom. What works today: your account (sign-up, sign-in, password reset and e-mail verification), the light and dark themes, and the check of your profile's time zone against this computer's."
      trackLink={null}
    />
  );
}
