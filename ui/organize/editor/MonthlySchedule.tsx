import { formatHoursMinutes } from "../../core/locale/durations";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import {
  MONTH_DATES,
  chosenDates,
  dateLabel,
  scheduleSum,
  setDayMinutes,
  toggleDay,
  type Schedule,
} from "../goals/schedule";
import { DurationStepper } from "./DurationStepper";
import { ScheduleCard } from "./ScheduleCard";

const SHORT_MONTH_DATES = ["29", "30", "31"];

const TOGGLE = "h-8 rounded-md border text-sm font-medium tabular-nums transition-colors";
const ON =
  "border-neutral-900 bg-neutral-900 text-white dark:border-white dark:bg-white dark:text-neutral-900";
const OFF =
  "border-field-line bg-page text-neutral-700 hover:bg-neutral-100 dark:text-neutral-300 dark:hover:bg-neutral-800";

interface MonthlyScheduleProps {
  schedule: Schedule | null;
  onChange: (schedule: Schedule) => void;
}

/** A monthly goal's dates, chosen on a small month grid, each with its own target. */
export function MonthlySchedule({ schedule, onChange }: MonthlyScheduleProps) {
  const dates = schedule ?? {};
  const total = schedule ? formatHoursMinutes(scheduleSum(schedule)) : "0m";
  const toggle = (date: string) => {
    onChange(toggleDay(dates, date, MONTH_DATES));
  };
  const chosen = chosenDates(dates);
  return (
    <ScheduleCard
      title="Monthly Schedule"
      total={`Total: ${total}`}
      footer="Monthly Total"
      footerTotal={total}
    >
      <div className="flex flex-col gap-3 py-1">
        <div className="grid grid-cols-7 gap-1.5" role="group" aria-label="Dates">
          {MONTH_DATES.filter((date) => date !== "last").map((date) => (
            <button
              key={date}
              type="button"
              aria-pressed={date in dates}
              aria-label={`Day ${date}`}
              className={cx(TOGGLE, date in dates ? ON : OFF, FOCUS_RING)}
              onClick={() => {
                toggle(date);
              }}
            >
              {date}
            </button>
          ))}
        </div>
        <button
          type="button"
          aria-pressed={"last" in dates}
          className={cx(TOGGLE, "px-3", "last" in dates ? ON : OFF, FOCUS_RING)}
          onClick={() => {
            toggle("last");
          }}
        >
          Last day of month
        </button>
        {SHORT_MONTH_DATES.some((date) => date in dates) && (
          <p
            className={cx(
              "rounded-md bg-amber-50 px-3 py-2 text-xs text-amber-900 dark:bg-amber-950/50 dark:text-amber-200",
            )}
          >
            Days 29-31 will fall back to the last available day in shorter months (e.g., day 31 →
            day 30 in April)
          </p>
        )}
        {chosen.length > 0 && (
          <ul className="flex flex-col divide-y divide-line">
            {chosen.map((date) => (
              <li
                key={date}
                className="flex min-h-11 flex-wrap items-center gap-x-4 gap-y-2 py-1.5"
              >
                <span className="w-16 text-sm font-medium">{dateLabel(date)}</span>
                <DurationStepper
                  label={dateLabel(date)}
                  minutes={dates[date] ?? 0}
                  onChange={(minutes) => {
                    onChange(setDayMinutes(dates, date, minutes));
                  }}
                />
              </li>
            ))}
          </ul>
        )}
      </div>
    </ScheduleCard>
  );
}
