import { formatClock, formatTarget } from "../../core/locale/durations";
import type { GoalType } from "../../core/records";
import { cx } from "../../core/ui/cx";
import type { GoalProgress } from "../rules/goals";
import { GOAL_SYMBOL_SIZE_SMALL, GoalSymbol, STATUS_TEXT, STATUS_TINT } from "./goalLook";

interface GoalBadgeProps {
  seconds: number;
  target: number;
  goalType: GoalType;
  progress: GoalProgress;
}

/** A pill: the goal's symbol, the time so far against the target, over a bar of the fill. */
export function GoalBadge({ seconds, target, goalType, progress }: GoalBadgeProps) {
  return (
    <span className="relative inline-flex h-6 items-center gap-1 overflow-hidden rounded-full border border-line px-2 text-xs font-medium tabular-nums">
      <span
        className="absolute inset-y-0 left-0"
        style={{
          width: `${String(progress.fill)}%`,
          backgroundColor: STATUS_TINT[progress.status],
          opacity: 0.2,
        }}
        aria-hidden
      />
      <span className="relative inline-flex items-center gap-1">
        <GoalSymbol type={goalType} size={GOAL_SYMBOL_SIZE_SMALL} />
        <span className={cx(STATUS_TEXT[progress.status])}>{formatClock(seconds)}</span>
        <span className="text-muted">/</span>
        <span className="text-muted">{formatTarget(target)}</span>
      </span>
    </span>
  );
}
