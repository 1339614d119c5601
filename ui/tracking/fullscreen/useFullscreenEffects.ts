import { useEffect } from "react";
import { isDesktopShell, shellWindow } from "../../core/shell";

/**
 * What fullscreen means outside the page: the root marked `data-fullscreen` (the rail and the
 * history follow it), the native window full screen inside the desktop shell, and the screen
 * kept awake where the web view offers a wake lock.
 */
export function useFullscreenEffects(active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const root = document.documentElement;
    root.setAttribute("data-fullscreen", "true");
    const native = isDesktopShell();
    if (native) {
      shellWindow.setFullscreen(true).catch((error: unknown) => {
        console.error("Failed to enter full screen:", error);
      });
    }
    return () => {
      root.removeAttribute("data-fullscreen");
      if (native) {
        shellWindow.setFullscreen(false).catch((error: unknown) => {
          console.error("Failed to leave full screen:", error);
        });
      }
    };
  }, [active]);

  useEffect(() => {
    if (!active || !("wakeLock" in navigator)) return;
    let lock: WakeLockSentinel | null = null;
    let ended = false;
    const request = () => {
      navigator.wakeLock.request("screen").then(
        (sentinel) => {
          if (ended) {
            void sentinel.release();
            return;
          }
          void lock?.release();
          lock = sentinel;
        },
        () => undefined, // Refused (a hidden page, a policy): the screen may dim, nothing more.
      );
    };
    // The platform lets go of the lock whenever the page is hidden; take it again on return.
    const onVisibility = () => {
      if (document.visibilityState === "visible") request();
    };
    request();
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      ended = true;
      document.removeEventListener("visibilitychange", onVisibility);
      void lock?.release().catch(() => undefined);
    };
  }, [active]);
}
