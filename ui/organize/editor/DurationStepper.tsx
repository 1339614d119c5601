import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { clampDay } from "../goals/schedule";

const STEP =
  "inline-flex h-7 min-w-7 items-center justify-center gap-0.5 rounded-md border border-field-line bg-page px-1.5 text-xs font-medium text-neutral-700 hover:bg-neutral-100 disabled:cursor-not-allowed disabled:opacity-40 dark:text-neutral-300 dark:hover:bg-neutral-800";

interface StepperProps {
  /** "hours" or "minutes": names the buttons for assistive technology. */
  unit: "hours" | "minutes";
  value: number;
  suffix: string;
  small: number;
  large: number;
  total: number;
  onChange: (total: number) => void;
}

function Stepper({ unit, value, suffix, small, large, total, onChange }: StepperProps) {
  const singular = unit === "hours" ? "hour" : "minute";
  const button = (delta: number, count: number, visible: string) => {
    const name = `${delta < 0 ? "−" : "+"}${count} ${count === 1 ? singular : unit}`;
    const next = clampDay(total + delta);
    return (
      <button
        type="button"
        aria-label={name}
        title={name}
        disabled={next === total}
        className={cx(STEP, FOCUS_RING)}
        onClick={() => {
          onChange(next);
        }}
      >
        {visible}
      </button>
    );
  };
  return (
    <div
      className="flex items-center gap-1"
      role="group"
      aria-label={unit === "hours" ? "Hours" : "Minutes"}
    >
      {button(-large, 10, "−10")}
      {button(-small, 1, "−")}
      <span className="w-10 text-center text-sm font-semibold tabular-nums" aria-live="polite">
        {value}
        {suffix}
      </span>
      {button(small, 1, "+")}
      {button(large, 10, "+10")}
    </div>
  );
}

interface DurationStepperProps {
  /** Names the pair for assistive technology ("Target Duration", "Monday", "Day 15"). */
  label: string;
  minutes: number;
  onChange: (minutes: number) => void;
  className?: string;
}

/**
 * An hours stepper and a minutes stepper over one total: the hours move it by 60 or 600
 * minutes, the minutes by 1 or 10, always within 0 and 24 hours.
 */
export function DurationStepper({ label, minutes, onChange, className }: DurationStepperProps) {
  const total = clampDay(minutes);
  return (
    <div
      role="group"
      aria-label={label}
      className={cx("flex flex-wrap items-center gap-x-4 gap-y-2", className)}
    >
      <Stepper
        unit="hours"
        value={Math.floor(total / 60)}
        suffix="h"
        small={60}
        large={600}
        total={total}
        onChange={onChange}
      />
      <span className={cx("text-xs", MUTED_TEXT)} aria-hidden>
        :
      </span>
      <Stepper
        unit="minutes"
        value={total % 60}
        suffix="m"
        small={1}
        large={10}
        total={total}
        onChange={onChange}
      />
    </div>
  );
}
