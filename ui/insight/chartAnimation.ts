import { useReducedAnimationsValue } from "../core/frame/animations/useReducedAnimations";

/**
 * Whether a chart draws itself in: never with the app's reduced animations, and otherwise as
 * the system's reduced-motion setting says ("auto").
 */
export function useChartAnimation(): false | "auto" {
  return useReducedAnimationsValue() ? false : "auto";
}
