import { useCallback, useEffect, useRef, useState } from "react";
import type { Activity } from "../../core/records";

/** How long a dropped order stays on screen before the store's catalogue is drawn again. */
export const DROP_HOLD_MS = 3000;

/**
 * The catalogue the tree draws: the store's, except for a while after a drop, when the dropped
 * order stays on screen whatever the store meanwhile holds (the reorder request is still on its
 * way). When the hold ends, or is let go early, the store's catalogue is drawn again.
 */
export function useHeldCatalogue(stored: Activity[]) {
  const [held, setHeld] = useState<Activity[] | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const release = useCallback(() => {
    clearTimeout(timer.current);
    setHeld(null);
  }, []);

  const hold = useCallback((dropped: Activity[]) => {
    clearTimeout(timer.current);
    setHeld(dropped);
    timer.current = setTimeout(() => {
      setHeld(null);
    }, DROP_HOLD_MS);
  }, []);

  useEffect(
    () => () => {
      clearTimeout(timer.current);
    },
    [],
  );

  return { activities: held ?? stored, hold, release };
}
