import { useId, type ComponentProps } from "react";
import { cx } from "./cx";
import { MUTED_TEXT } from "./styles";

export const INPUT_CLASS =
  "h-9 w-full rounded-md border bg-white px-3 text-sm outline-none placeholder:text-neutral-400 focus-visible:ring-2 disabled:cursor-not-allowed disabled:opacity-60 dark:bg-neutral-950 dark:placeholder:text-neutral-500";

const INPUT_STATE = {
  normal:
    "border-neutral-300 focus-visible:border-neutral-400 focus-visible:ring-blue-500/40 dark:border-neutral-700 dark:focus-visible:border-neutral-600",
  invalid: "border-red-500 focus-visible:ring-red-500/30",
};

interface TextFieldProps extends Omit<ComponentProps<"input">, "onChange" | "value"> {
  label: string;
  value: string;
  onChange: (value: string) => void;
  /** Shown under the field in red; marks the field invalid for assistive technology. */
  error?: string | null | undefined;
  hint?: string;
}

/** A labelled one-line text field with its error under it. */
export function TextField({
  label,
  value,
  onChange,
  error,
  hint,
  className,
  id,
  ...rest
}: TextFieldProps) {
  const ownId = useId();
  const inputId = id ?? ownId;
  const errorId = `${inputId}-error`;
  const hintId = `${inputId}-hint`;
  const describedBy = cx(error && errorId, hint && hintId) || undefined;
  return (
    <div className={cx("flex flex-col gap-1.5", className)}>
      <label htmlFor={inputId} className="text-sm font-medium">
        {label}
      </label>
      <input
        id={inputId}
        type="text"
        value={value}
        aria-invalid={error ? true : undefined}
        aria-describedby={describedBy}
        className={cx(INPUT_CLASS, error ? INPUT_STATE.invalid : INPUT_STATE.normal)}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        {...rest}
      />
      {hint && (
        <p id={hintId} className={cx("text-xs", MUTED_TEXT)}>
          {hint}
        </p>
      )}
      {error && (
        <p id={errorId} className="text-xs text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
