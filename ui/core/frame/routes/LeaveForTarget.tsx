import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { currentPagePath } from "../../pageLocation";

/**
 * Replaces the location with `to`, unless the page has already moved on by itself. A sign-in
 * changes the session and then navigates to its own target; the session change can be drawn
 * first, with the old location, and a plain redirect would then overrule the screen's choice.
 */
export function LeaveForTarget({ to }: { to: string }) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  useEffect(() => {
    if (currentPagePath() !== pathname) return;
    void navigate(to, { replace: true });
  }, [navigate, pathname, to]);
  return null;
}
