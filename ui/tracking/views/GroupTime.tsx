import { memo } from "react";
import { formatClock } from "../../core/locale/durations";
import { elapsedTodaySeconds } from "../../core/tracking/timeRules";
import { useSecondTick } from "../../core/tracking/useSecondTick";
import { groupShare } from "../rules/listGroups";

interface GroupTimeProps {
  /** The group's finished time in seconds. */
  seconds: number;
  /** The running entry's start when the running activity is in this group, else null. */
  runningStart: number | null;
  /** The share of the running activity's time that counts for this group. */
  runningShare: number;
}

/** A group header's time in clock form; it ticks only while the group holds the running activity. */
export const GroupTime = memo(function GroupTime({
  seconds,
  runningStart,
  runningShare,
}: GroupTimeProps) {
  const tick = useSecondTick(runningStart !== null);
  const running =
    runningStart !== null && tick >= runningStart ? elapsedTodaySeconds(runningStart, tick) : 0;
  const total = seconds + groupShare(running, runningShare);
  if (total <= 0) return null;
  return (
    <span className="text-sm font-semibold text-neutral-600 tabular-nums dark:text-neutral-300">
      {formatClock(total)}
    </span>
  );
});
