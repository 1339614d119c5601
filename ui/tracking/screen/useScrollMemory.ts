import { useEffect, useLayoutEffect, useRef } from "react";
import {
  SCROLL_POSITIONS_KEY,
  parseScrollPositions,
  readPreference,
  writePreference,
  type ViewMode,
} from "../rules/preferences";

/** A restore waits at most this many frames for the page to grow tall enough. */
const RESTORE_FRAMES = 60;

const storedOffset = (view: ViewMode) =>
  parseScrollPositions(readPreference(SCROLL_POSITIONS_KEY))[view];

/**
 * Remembers the page's scroll offset per view: written on every scroll (at most once a frame),
 * given back when the view changes, when the activities first arrive, and after fullscreen.
 * While `active` is false (fullscreen) the page's offset is neither written nor restored.
 */
export function useScrollMemory(view: ViewMode, hasActivities: boolean, active: boolean): void {
  const viewRef = useRef(view);
  const restoring = useRef<number | null>(null);

  const restore = (target: ViewMode) => {
    if (restoring.current !== null) cancelAnimationFrame(restoring.current);
    const offset = storedOffset(target);
    let frames = 0;
    const attempt = () => {
      const room = document.documentElement.scrollHeight - window.innerHeight;
      frames += 1;
      if (room < offset && frames < RESTORE_FRAMES) {
        restoring.current = requestAnimationFrame(attempt);
        return;
      }
      restoring.current = null;
      window.scrollTo(0, offset);
    };
    // Until the restore is done, scrolls come from the content changing, not from the user.
    restoring.current = requestAnimationFrame(attempt);
  };
  const restoreRef = useRef(restore);
  useLayoutEffect(() => {
    restoreRef.current = restore;
  });

  useEffect(() => {
    if (!active) return;
    let frame: number | null = null;
    const write = () => {
      frame = null;
      if (restoring.current !== null) return;
      const positions = parseScrollPositions(readPreference(SCROLL_POSITIONS_KEY));
      positions[viewRef.current] = Math.max(0, Math.round(window.scrollY));
      writePreference(SCROLL_POSITIONS_KEY, JSON.stringify(positions));
    };
    const onScroll = () => {
      frame ??= requestAnimationFrame(write);
    };
    window.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      window.removeEventListener("scroll", onScroll);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [active]);

  // A new view (or the page back from fullscreen) gets its own offset on the next frame.
  const first = useRef(true);
  useLayoutEffect(() => {
    viewRef.current = view;
    if (first.current) {
      first.current = false;
      return;
    }
    if (active) restoreRef.current(view);
  }, [view, active]);

  // The first time there is something to scroll, the stored offset comes back.
  const restoredOnce = useRef(false);
  useEffect(() => {
    if (restoredOnce.current || !hasActivities || !active) return;
    restoredOnce.current = true;
    if (storedOffset(viewRef.current) > 0) restoreRef.current(viewRef.current);
  }, [hasActivities, active]);

  useEffect(
    () => () => {
      if (restoring.current !== null) cancelAnimationFrame(restoring.current);
    },
    [],
  );
}
