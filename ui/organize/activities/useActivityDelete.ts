import { useCallback, useContext, useState } from "react";
import { errorBodyOf } from "../../core/api/failures";
import type { Activity } from "../../core/records";
import { TimeTrackingContext } from "../../core/tracking/trackingContext";

type DeletePhase =
  | { step: "deleting" }
  | { step: "confirm"; entryCount: number }
  | { step: "forcing"; entryCount: number };

export interface DeleteState {
  activity: Activity;
  phase: DeletePhase;
}

/** The time entries a refused delete names, or null when the refusal is about something else. */
function entryCountOf(failure: unknown): number | null {
  const count = errorBodyOf(failure)?.time_entry_count;
  if (count === undefined || count === null) return null;
  const value = Number(count);
  return Number.isFinite(value) ? value : null;
}

type DeleteActivity = (id: number, force?: boolean) => Promise<void>;

/**
 * Deleting an activity: at once, without a question, unless the backend refuses because time
 * entries hang on it; then one question, and a forced delete that takes the entries too.
 */
export function useActivityDelete(deleteActivity: DeleteActivity) {
  const [state, setState] = useState<DeleteState | null>(null);
  const refreshTracking = useContext(TimeTrackingContext)?.refreshCurrentTracking;

  const deleted = useCallback(() => {
    setState(null);
    // The running entry may have gone with the activity; a failure here changes nothing.
    refreshTracking?.().catch(() => undefined);
  }, [refreshTracking]);

  const start = useCallback(
    async (activity: Activity) => {
      setState({ activity, phase: { step: "deleting" } });
      try {
        await deleteActivity(activity.id);
        deleted();
      } catch (failure) {
        const entryCount = entryCountOf(failure);
        // Any other failure has been reported by the hook already.
        setState(entryCount === null ? null : { activity, phase: { step: "confirm", entryCount } });
      }
    },
    [deleteActivity, deleted],
  );

  const confirm = useCallback(async () => {
    if (state?.phase.step !== "confirm") return;
    const { activity, phase } = state;
    setState({ activity, phase: { step: "forcing", entryCount: phase.entryCount } });
    try {
      await deleteActivity(activity.id, true);
      deleted();
    } catch {
      // The hook has told why; the question stays with its buttons.
      setState({ activity, phase });
    }
  }, [state, deleteActivity, deleted]);

  const cancel = useCallback(() => {
    setState((current) => (current?.phase.step === "confirm" ? null : current));
  }, []);

  return { state, start, confirm, cancel };
}
