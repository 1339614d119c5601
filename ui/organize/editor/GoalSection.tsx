import type { GoalPeriodType, GoalType } from "../../core/records";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { monthlySchedule, weeklySchedule } from "../goals/schedule";
import { ChoiceGroup } from "./ChoiceGroup";
import { DurationStepper } from "./DurationStepper";
import { MonthlySchedule } from "./MonthlySchedule";
import { SectionCard } from "./SectionCard";
import type { ActivityForm } from "./useActivityForm";
import { WeeklySchedule } from "./WeeklySchedule";

const GOAL_TYPES: { value: GoalType; label: string }[] = [
  { value: "minimum", label: "Minimum" },
  { value: "maximum", label: "Maximum" },
  { value: "exact", label: "Exact" },
];

const PERIODS: { value: GoalPeriodType; label: string }[] = [
  { value: "daily", label: "Daily" },
  { value: "workday", label: "Workday (Mon-Fri)" },
  { value: "weekend", label: "Weekend (Sat-Sun)" },
  { value: "weekly", label: "Weekly" },
  { value: "monthly", label: "Monthly" },
];

const LABEL = "text-sm font-medium";

/** The activity's time goal: its kind, how often it repeats, and how long it is. */
export function GoalSection({ editor }: { editor: ActivityForm }) {
  const { goalEnabled, goalType, periodType, targetMinutes, customSchedule } = editor.form;
  const error = editor.shownErrors.goal;
  return (
    <SectionCard
      anchor={tourAnchor("time-goal-section")}
      title="Time Goal"
      subtitle="Set specific time goals or limits"
      open={editor.open.goal && goalEnabled}
      canOpen={goalEnabled}
      onOpenChange={(next) => {
        editor.setSectionOpen("goal", next);
      }}
      checked={goalEnabled}
      onCheckedChange={editor.setGoalEnabled}
    >
      <div className="flex flex-col gap-4">
        <div className="flex flex-col gap-2" {...tourAnchor("goal-type")}>
          <span className={LABEL} aria-hidden>
            Goal Type
          </span>
          <ChoiceGroup
            label="Goal Type"
            choices={GOAL_TYPES}
            value={goalType}
            onChange={editor.setGoalType}
          />
        </div>
        <div className="flex flex-col gap-2" {...tourAnchor("goal-period")}>
          <span className={LABEL} aria-hidden>
            Period Strategy
          </span>
          <ChoiceGroup
            label="Period Strategy"
            choices={PERIODS}
            value={periodType}
            onChange={editor.setPeriod}
          />
        </div>
        {periodType === "weekly" ? (
          <WeeklySchedule
            schedule={weeklySchedule(customSchedule)}
            onChange={(schedule) => {
              editor.setSchedule({ type: "weekly", schedule });
            }}
          />
        ) : periodType === "monthly" ? (
          <MonthlySchedule
            schedule={monthlySchedule(customSchedule)}
            onChange={(schedule) => {
              editor.setSchedule({ type: "monthly", schedule });
            }}
          />
        ) : (
          <div className="flex flex-col gap-2" {...tourAnchor("goal-duration")}>
            <span className={LABEL} aria-hidden>
              Target Duration
            </span>
            <DurationStepper
              label="Target Duration"
              minutes={targetMinutes}
              onChange={editor.setTarget}
            />
          </div>
        )}
        {error && (
          <p role="alert" className="text-sm text-red-600 dark:text-red-400">
            {error}
          </p>
        )}
      </div>
    </SectionCard>
  );
}
