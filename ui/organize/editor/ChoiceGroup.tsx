import { useRef, type KeyboardEvent } from "react";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";

interface Choice<T extends string> {
  value: T;
  label: string;
}

interface ChoiceGroupProps<T extends string> {
  /** Names the group for assistive technology. */
  label: string;
  choices: readonly Choice<T>[];
  value: T;
  onChange: (value: T) => void;
  className?: string;
}

/**
 * A row of buttons of which one is chosen. One Tab stop: the arrow keys, Home and End move and
 * choose, as in any radio group.
 */
export function ChoiceGroup<T extends string>({
  label,
  choices,
  value,
  onChange,
  className,
}: ChoiceGroupProps<T>) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const chosen = Math.max(
    0,
    choices.findIndex((choice) => choice.value === value),
  );

  const move = (event: KeyboardEvent, from: number) => {
    const last = choices.length - 1;
    const target = {
      ArrowRight: from === last ? 0 : from + 1,
      ArrowDown: from === last ? 0 : from + 1,
      ArrowLeft: from === 0 ? last : from - 1,
      ArrowUp: from === 0 ? last : from - 1,
      Home: 0,
      End: last,
    }[event.key];
    const choice = target === undefined ? undefined : choices[target];
    if (target === undefined || !choice) return;
    event.preventDefault();
    onChange(choice.value);
    buttons.current[target]?.focus();
  };

  return (
    <div role="radiogroup" aria-label={label} className={cx("flex flex-wrap gap-1.5", className)}>
      {choices.map((choice, index) => (
        <button
          key={choice.value}
          ref={(element) => {
            buttons.current[index] = element;
          }}
          type="button"
          role="radio"
          aria-checked={index === chosen}
          tabIndex={index === chosen ? 0 : -1}
          className={cx(
            "h-8 rounded-md border px-3 text-sm font-medium transition-colors",
            index === chosen
              ? "border-neutral-900 bg-neutral-900 text-white dark:border-white dark:bg-white dark:text-neutral-900"
              : "border-field-line bg-page text-neutral-700 hover:bg-neutral-100 dark:text-neutral-300 dark:hover:bg-neutral-800",
            FOCUS_RING,
          )}
          onClick={() => {
            onChange(choice.value);
          }}
          onKeyDown={(event) => {
            move(event, index);
          }}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
