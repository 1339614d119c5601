import type { ReactNode } from "react";
import { Navigate } from "react-router";
import { useAuth } from "../../session/useAuth";
import { FullPageSpinner } from "../ui/FullPageSpinner";

interface ProtectedRouteProps {
  children: ReactNode;
  /** Shown to a signed-out user instead of going to "/signup". */
  fallback?: ReactNode;
}

/** For screens that need a session. */
export function ProtectedRoute({ children, fallback }: ProtectedRouteProps) {
  const { isInitializing, isAuthenticated } = useAuth();
  if (isInitializing) return <FullPageSpinner label="Loading your dashboard..." />;
  if (isAuthenticated) return children;
  return fallback ?? <Navigate to="/signup" replace />;
}
