import { useCallback, useEffect, useRef } from "react";
import { pressAction } from "../rules/press";
import type { TimeTrackingContextValue } from "../../core/tracking/trackingContext";

type Commands = Pick<TimeTrackingContextValue, "startTracking" | "switchTracking" | "stopTracking">;

/**
 * A press on an activity: stop when it runs, switch while another runs, start otherwise.
 * Nothing changes on screen until the backend (or the live channel) has answered; a failure
 * goes to the console only. The callback is stable, so memoised rows keep it.
 */
export function usePress(runningActivityId: number | null, commands: Commands) {
  const latest = useRef({ runningActivityId, commands });
  useEffect(() => {
    latest.current = { runningActivityId, commands };
  });
  return useCallback((activityId: number) => {
    const { runningActivityId: running, commands: now } = latest.current;
    const action = pressAction(running, activityId);
    const request =
      action === "stop"
        ? now.stopTracking()
        : action === "switch"
          ? now.switchTracking(activityId)
          : now.startTracking(activityId);
    request.catch((error: unknown) => {
      console.error("Failed to update tracking:", error);
    });
  }, []);
}
