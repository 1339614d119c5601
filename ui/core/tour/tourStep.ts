/** The forward label that ends the tour instead of moving on. */
export const FINISH_LABEL = "Finish";
/** The forward label that hides the forward button. */
export const NO_FORWARD = "__none__";
export const DEFAULT_FORWARD_LABEL = "Next";

export interface TourStep {
  id: string;
  /** Selector of the element to light up; without one the card stands in the middle. */
  target?: string;
  title: string;
  body: string;
  /** Default "Next"; `FINISH_LABEL` completes the tour, `NO_FORWARD` hides the button. */
  nextLabel?: string;
  /**
   * Run each time the step becomes current. What it returns is run when the step stops being
   * current (a pending timer, say).
   */
  onEnter?: () => (() => void) | undefined;
  /** Run by the forward button; true means it took over and the tour does nothing more. */
  onNext?: () => boolean;
  /** A step whose test fails is passed over in both directions. */
  condition?: () => boolean;
}

/** Whether step `index` may be shown now. */
export function stepHolds(steps: readonly TourStep[], index: number): boolean {
  const step = steps[index];
  return step !== undefined && (step.condition?.() ?? true);
}
