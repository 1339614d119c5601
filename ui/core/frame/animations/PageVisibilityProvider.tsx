import { useEffect, useSyncExternalStore, type ReactNode } from "react";
import { readReducedAnimations, showReducedAnimations } from "./reducedAnimationsSetting";

function subscribe(onChange: () => void): () => void {
  document.addEventListener("visibilitychange", onChange);
  return () => {
    document.removeEventListener("visibilitychange", onChange);
  };
}

const isVisible = () => document.visibilityState !== "hidden";

/** Marks the root "page-hidden" while the window is hidden, so decorative animations pause. */
export function PageVisibilityProvider({ children }: { children: ReactNode }) {
  const visible = useSyncExternalStore(subscribe, isVisible);

  useEffect(() => {
    showReducedAnimations(readReducedAnimations());
  }, []);

  useEffect(() => {
    document.documentElement.classList.toggle("page-hidden", !visible);
  }, [visible]);

  return children;
}
