import type { ReactNode } from "react";
import { Navigate } from "react-router";
import { FullPageSpinner } from "../../core/frame/ui/FullPageSpinner";
import { useAuth } from "../../core/session/useAuth";

/** The own check of the track and onboarding screens: signed out, they hand over to "/signin". */
export function SignedInScreen({ children }: { children: ReactNode }) {
  const { isInitializing, isAuthenticated } = useAuth();
  if (isInitializing) return <FullPageSpinner label="Loading..." />;
  if (!isAuthenticated) return <Navigate to="/signin" replace />;
  return children;
}
