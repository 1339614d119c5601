import { Navigate } from "react-router";
import { FullPageSpinner } from "../../core/frame/ui/FullPageSpinner";
import { useAuth } from "../../core/session/useAuth";

/** "/": waits for the session's first look, then goes to the track screen or the sign-in. */
export function StartRedirect() {
  const { isInitializing, isAuthenticated } = useAuth();
  if (isInitializing) return <FullPageSpinner label="Loading..." />;
  return <Navigate to={isAuthenticated ? "/track" : "/signin"} replace />;
}
