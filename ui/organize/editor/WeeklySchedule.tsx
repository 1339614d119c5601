import { useId } from "react";
import { formatHoursAlways, formatHoursMinutes } from "../../core/locale/durations";
import { Checkbox } from "../../core/ui/Checkbox";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import {
  WEEK_DAYS,
  scheduleSum,
  setDayMinutes,
  toggleDay,
  weekDayName,
  type Schedule,
} from "../goals/schedule";
import { DurationStepper } from "./DurationStepper";
import { ScheduleCard } from "./ScheduleCard";

interface WeeklyScheduleProps {
  schedule: Schedule | null;
  onChange: (schedule: Schedule) => void;
}

/** A weekly goal's days: each checked day has its own target. */
export function WeeklySchedule({ schedule, onChange }: WeeklyScheduleProps) {
  const days = schedule ?? {};
  const sum = scheduleSum(schedule);
  const baseId = useId();
  return (
    <ScheduleCard
      title="Weekly Schedule"
      total={`Total: ${formatHoursAlways(sum)}`}
      footer="Weekly Total"
      footerTotal={schedule ? formatHoursMinutes(sum) : "0m"}
    >
      <ul className="flex flex-col divide-y divide-line">
        {WEEK_DAYS.map((day) => {
          const checked = day in days;
          const id = `${baseId}-${day}`;
          return (
            <li key={day} className="flex min-h-11 flex-wrap items-center gap-x-4 gap-y-2 py-1.5">
              <div className="flex w-28 items-center gap-2">
                <Checkbox
                  id={id}
                  checked={checked}
                  onCheckedChange={() => {
                    onChange(toggleDay(days, day, WEEK_DAYS));
                  }}
                />
                <label htmlFor={id} className={cx("text-sm", !checked && MUTED_TEXT)}>
                  {weekDayName(day)}
                </label>
              </div>
              {checked && (
                <DurationStepper
                  label={weekDayName(day)}
                  minutes={days[day] ?? 0}
                  onChange={(minutes) => {
                    onChange(setDayMinutes(days, day, minutes));
                  }}
                />
              )}
            </li>
          );
        })}
      </ul>
    </ScheduleCard>
  );
}
