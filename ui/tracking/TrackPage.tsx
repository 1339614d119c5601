import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The track screen ("/track"), loaded as its own chunk. */
export function TrackPage() {
  return (
    <ScreenPlaceholder title="Track Activities" description="Start and manage your time tracking" />
  );
}
