import type { ReactNode } from "react";
import { cx } from "../core/ui/cx";
import { FOCUS_RING } from "../core/ui/styles";

interface Segment<T extends string> {
  value: T;
  label: string;
  /** The pointer's hint, also read as the button's description. */
  title?: string;
  icon?: ReactNode;
}

interface SegmentedControlProps<T extends string> {
  /** Names the group for assistive technology. */
  label: string;
  segments: readonly Segment<T>[];
  value: T;
  onChange: (value: T) => void;
  size?: "sm" | "md";
  disabled?: boolean;
}

/** A row of buttons of which one is chosen; each says whether it is pressed. */
export function SegmentedControl<T extends string>({
  label,
  segments,
  value,
  onChange,
  size = "md",
  disabled = false,
}: SegmentedControlProps<T>) {
  return (
    <div
      role="group"
      aria-label={label}
      className="inline-flex shrink-0 self-start rounded-lg border border-line bg-neutral-100 p-0.5 dark:bg-neutral-900"
    >
      {segments.map((segment) => {
        const chosen = segment.value === value;
        return (
          <button
            key={segment.value}
            type="button"
            aria-pressed={chosen}
            title={segment.title}
            disabled={disabled}
            onClick={() => {
              if (!chosen) onChange(segment.value);
            }}
            className={cx(
              "inline-flex items-center gap-1.5 rounded-md font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-50",
              size === "sm" ? "h-7 px-2.5 text-xs" : "h-8 px-3 text-sm",
              FOCUS_RING,
              chosen
                ? "bg-surface text-neutral-900 shadow-sm dark:bg-neutral-700 dark:text-white"
                : "text-neutral-600 hover:text-neutral-900 dark:text-neutral-400 dark:hover:text-neutral-100",
            )}
          >
            {segment.icon}
            {segment.label}
          </button>
        );
      })}
    </div>
  );
}
