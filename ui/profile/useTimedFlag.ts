import { useCallback, useEffect, useRef, useState } from "react";

/**
 * A flag that `raise` sets and that falls by itself `ms` later (a "Saved" mark, say);
 * `lower` drops it at once. Nothing is left running when the screen goes.
 */
export function useTimedFlag(ms: number): [boolean, () => void, () => void] {
  const [raised, setRaised] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const lower = useCallback(() => {
    clearTimeout(timer.current);
    setRaised(false);
  }, []);
  const raise = useCallback(() => {
    clearTimeout(timer.current);
    setRaised(true);
    timer.current = setTimeout(() => {
      setRaised(false);
    }, ms);
  }, [ms]);
  useEffect(
    () => () => {
      clearTimeout(timer.current);
    },
    [],
  );
  return [raised, raise, lower];
}
