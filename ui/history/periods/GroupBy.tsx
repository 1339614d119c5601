import { useId } from "react";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";

const LABELS: Record<string, string> = {
  none: "None",
  day: "Day",
  week: "Week",
  month: "Month",
  year: "Year",
};

interface GroupByProps<T extends string> {
  value: T;
  options: readonly T[];
  onChange: (value: T) => void;
}

/** "Group by:" and one button per grouping, the chosen one pressed. */
export function GroupBy<T extends string>({ value, options, onChange }: GroupByProps<T>) {
  const labelId = useId();
  return (
    <div className="mb-4 flex items-center gap-3">
      <span id={labelId} className="text-sm text-muted">
        Group by:
      </span>
      <div
        role="group"
        aria-labelledby={labelId}
        className="inline-flex rounded-lg bg-neutral-100 p-0.5 dark:bg-neutral-800"
      >
        {options.map((option) => (
          <button
            key={option}
            type="button"
            aria-pressed={option === value}
            onClick={() => {
              onChange(option);
            }}
            className={cx(
              "h-7 rounded-md px-3 text-sm font-medium transition-colors",
              FOCUS_RING,
              option === value
                ? "bg-surface text-neutral-900 shadow-sm dark:bg-neutral-950 dark:text-neutral-100"
                : "text-neutral-600 hover:text-neutral-900 dark:text-neutral-400 dark:hover:text-neutral-100",
            )}
          >
            {LABELS[option] ?? option}
          </button>
        ))}
      </div>
    </div>
  );
}
