import { formatClock, formatUnits } from "../../core/locale/durations";
import { parseLocalDate } from "../../core/locale/localDate";
import type { ActivityGoal } from "../../core/records";
import { GoalBadge } from "../parts/GoalBadge";
import { goalProgress, goalTargetForDay } from "../rules/goals";

interface RowTimeProps {
  id: string;
  seconds: number;
  goal: ActivityGoal | null;
  today: string;
  /** "units" for the by-area and A-Z rows, "clock" for the tree. */
  form: "units" | "clock";
}

/** A row's right-hand side: the goal badge when a goal gives today a target, else the time. */
export function RowTime({ id, seconds, goal, today, form }: RowTimeProps) {
  const target = goalTargetForDay(goal, parseLocalDate(today) ?? new Date());
  if (goal && target !== null) {
    const progress = goalProgress(seconds / 60, target, goal.goalType);
    if (progress.applies) {
      return (
        <span id={id}>
          <GoalBadge
            seconds={seconds}
            target={target}
            goalType={goal.goalType}
            progress={progress}
          />
        </span>
      );
    }
  }
  if (seconds <= 0) return null;
  return (
    <span
      id={id}
      className="text-sm font-medium text-neutral-600 tabular-nums dark:text-neutral-300"
    >
      {form === "units" ? formatUnits(seconds) : formatClock(seconds)}
    </span>
  );
}
