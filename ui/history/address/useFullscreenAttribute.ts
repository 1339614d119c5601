import { useSyncExternalStore } from "react";

// The track screen marks the document root while it is in fullscreen; the history follows it.

const ATTRIBUTE = "data-fullscreen";

function subscribe(onChange: () => void): () => void {
  const observer = new MutationObserver(onChange);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: [ATTRIBUTE] });
  return () => {
    observer.disconnect();
  };
}

const isFullscreen = () => document.documentElement.getAttribute(ATTRIBUTE) === "true";

export function useFullscreenAttribute(): boolean {
  return useSyncExternalStore(subscribe, isFullscreen);
}
