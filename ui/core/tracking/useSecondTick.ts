import { useEffect, useState } from "react";
import { SecondTicker } from "./secondTicker";

/**
 * The current tick in milliseconds, renewed once per second. A switched-off caller hears
 * nothing and keeps the last value it had.
 */
export function useSecondTick(enabled = true): number {
  const [tick, setTick] = useState(() => SecondTicker.now());
  useEffect(() => {
    if (!enabled) return;
    return SecondTicker.subscribe(setTick);
  }, [enabled]);
  return tick;
}
