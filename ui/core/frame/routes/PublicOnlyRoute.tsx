import type { ReactNode } from "react";
import { useAuth } from "../../session/useAuth";
import { FullPageSpinner } from "../ui/FullPageSpinner";
import { LeaveForTarget } from "./LeaveForTarget";

interface PublicOnlyRouteProps {
  children: ReactNode;
  /** Where a signed-in user goes. */
  redirectTo?: string;
  fallback?: ReactNode;
}

/** For screens only for signed-out users. */
export function PublicOnlyRoute({
  children,
  redirectTo = "/track",
  fallback,
}: PublicOnlyRouteProps) {
  const { isInitializing, isAuthenticated } = useAuth();
  if (isInitializing) return <FullPageSpinner label="Loading..." />;
  if (!isAuthenticated) return children;
  return fallback ?? <LeaveForTarget to={redirectTo} />;
}
