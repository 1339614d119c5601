import { useMemo } from "react";
import { GuidedTour } from "../GuidedTour";
import { activityFormSteps } from "./activityFormSteps";

export interface ActivityFormTourProps {
  /** A layer inside the editor's dialog: the tour stands within its focus trap, above it. */
  container: HTMLElement;
  usesAreas: boolean;
  /** Finished or skipped alike: the tour has been seen. */
  onFinish: () => void;
}

/** The activity editor's own tour, shown over the dialog the first time a user adds one. */
export function ActivityFormTour({ container, usesAreas, onFinish }: ActivityFormTourProps) {
  const steps = useMemo(() => activityFormSteps(usesAreas), [usesAreas]);
  const dialogSteps = useMemo(() => steps.map((step) => step.id), [steps]);
  return (
    <GuidedTour
      steps={steps}
      dialogStepIds={dialogSteps}
      container={container}
      onComplete={onFinish}
    />
  );
}
