export type PressAction = "start" | "switch" | "stop";

/**
 * What a press on an activity does: stops it when it is the one running, switches to it while
 * another runs (one request, never a stop and a start), and starts it when nothing runs.
 */
export function pressAction(runningActivityId: number | null, pressedId: number): PressAction {
  if (runningActivityId === null) return "start";
  return runningActivityId === pressedId ? "stop" : "switch";
}
