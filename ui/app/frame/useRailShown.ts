import { useSyncExternalStore } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../../core/session/useAuth";

function subscribeToFullscreen(onChange: () => void): () => void {
  const observer = new MutationObserver(onChange);
  observer.observe(document.documentElement, {
    attributes: true,
    attributeFilter: ["data-fullscreen"],
  });
  return () => {
    observer.disconnect();
  };
}

const isFullscreen = () => document.documentElement.getAttribute("data-fullscreen") === "true";

/** The rail shows, and the content makes room for it, under exactly these conditions. */
export function useRailShown(): boolean {
  const { isAuthenticated, isLoading } = useAuth();
  const { pathname } = useLocation();
  const fullscreen = useSyncExternalStore(subscribeToFullscreen, isFullscreen);
  return isAuthenticated && !isLoading && !pathname.startsWith("/onboarding") && !fullscreen;
}
