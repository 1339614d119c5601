import { useState } from "react";
import { toLocalDate } from "../core/locale/localDate";
import { initialShownTime, nextShownTime, sameShownTimeState } from "./rules/shownTime";
import { elapsedTodaySeconds } from "../core/tracking/timeRules";
import { useSecondTick } from "../core/tracking/useSecondTick";

/**
 * The seconds a tile or row shows (base + carry + running). Only a row whose activity runs
 * hears the ticker; `watchDate` makes a list row count only the new day's time after midnight.
 */
export function useShownTime(base: number, runningStart: number | null, watchDate = false): number {
  const tick = useSecondTick(runningStart !== null);
  const [memory, setMemory] = useState(initialShownTime);
  // A tick held from before this run (the ticker was idle) says nothing about the run yet.
  const fresh = runningStart !== null && tick >= runningStart;
  const running =
    runningStart === null ? null : fresh ? elapsedTodaySeconds(runningStart, tick) : 0;
  const { state, shown } = nextShownTime(memory, {
    base,
    running,
    tick,
    ...(watchDate && fresh && { date: toLocalDate(tick) }),
  });
  // Adjusting state while drawing: the rule gives the same figure when drawn again with it.
  if (!sameShownTimeState(state, memory)) setMemory(state);
  return shown;
}
