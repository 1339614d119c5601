import { Navigate } from "react-router";
import { FullPageSpinner } from "../../core/frame/ui/FullPageSpinner";
import { useAuth } from "../../core/session/useAuth";

/** "/settings" opens the areas tab when areas are in use, else the activities tab. */
export function SettingsRedirect() {
  const { isInitializing, user } = useAuth();
  // The user's choice is known only after the session's first look.
  if (isInitializing) return <FullPageSpinner label="Loading..." />;
  const usesAreas = user?.use_areas ?? true;
  return <Navigate to={usesAreas ? "/settings/areas" : "/settings/activities"} replace />;
}
