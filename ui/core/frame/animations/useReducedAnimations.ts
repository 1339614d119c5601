import { useCallback, useEffect, useSyncExternalStore } from "react";
import {
  readReducedAnimations,
  subscribeReducedAnimations,
  writeReducedAnimations,
} from "./reducedAnimationsSetting";

export interface ReducedAnimations {
  isReduced: boolean;
  toggle(): void;
  setReduced(reduced: boolean): void;
}

/** The preference with its setters; the key and the root class follow every change. */
export function useReducedAnimations(): ReducedAnimations {
  const isReduced = useReducedAnimationsValue();
  // Written once when first used, so the key always holds an explicit value afterwards.
  useEffect(() => {
    writeReducedAnimations(readReducedAnimations());
  }, []);
  const setReduced = useCallback((reduced: boolean) => {
    writeReducedAnimations(reduced);
  }, []);
  const toggle = useCallback(() => {
    writeReducedAnimations(!readReducedAnimations());
  }, []);
  return { isReduced, toggle, setReduced };
}

/** The read-only form: the stored value, following changes here and in other windows. */
export function useReducedAnimationsValue(): boolean {
  return useSyncExternalStore(subscribeReducedAnimations, readReducedAnimations);
}
