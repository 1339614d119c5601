import { Eye, EyeOff } from "lucide-react";
import { useId, useState, type ComponentProps } from "react";
import { cx } from "./cx";
import { FOCUS_RING, MUTED_TEXT } from "./styles";

// A text field takes the same focus ring as the buttons; a faint glow was below 3:1.
export const INPUT_CLASS = `h-9 w-full rounded-md border bg-page px-3 text-sm placeholder:text-neutral-400 disabled:cursor-not-allowed disabled:opacity-60 dark:placeholder:text-neutral-500 ${FOCUS_RING}`;

const INPUT_STATE = {
  normal: "border-field-line",
  invalid: "border-red-500 focus-visible:outline-focus-invalid",
};

interface TextFieldProps extends Omit<ComponentProps<"input">, "onChange" | "value"> {
  label: string;
  value: string;
  onChange: (value: string) => void;
  /** Shown under the field in red; marks the field invalid for assistive technology. */
  error?: string | null | undefined;
  hint?: string;
  /**
   * Hides the characters, with an eye button at the right end that shows them; the button is
   * disabled with the field.
   */
  password?: boolean;
  /**
   * Leaves the eye button out of the Tab order, so that Tab goes from the password straight to
   * what follows it (the account screens' forms, as GNOME's own password entries do).
   */
  revealSkipsTab?: boolean;
}

/** A labelled one-line text field with its error under it. */
export function TextField({
  label,
  value,
  onChange,
  error,
  hint,
  password = false,
  revealSkipsTab = false,
  className,
  id,
  type = "text",
  disabled,
  ...rest
}: TextFieldProps) {
  const ownId = useId();
  const [shown, setShown] = useState(false);
  const inputId = id ?? ownId;
  const errorId = `${inputId}-error`;
  const hintId = `${inputId}-hint`;
  const describedBy = cx(error && errorId, hint && hintId) || undefined;
  const input = (
    <input
      id={inputId}
      value={value}
      disabled={disabled}
      aria-invalid={error ? true : undefined}
      aria-describedby={describedBy}
      className={cx(
        INPUT_CLASS,
        password && "pr-10",
        error ? INPUT_STATE.invalid : INPUT_STATE.normal,
      )}
      onChange={(event) => {
        onChange(event.target.value);
      }}
      {...rest}
      type={password ? (shown ? "text" : "password") : type}
    />
  );
  return (
    <div className={cx("flex flex-col gap-1.5", className)}>
      <label htmlFor={inputId} className="text-sm font-medium">
        {label}
      </label>
      {password ? (
        <div className="relative">
          {input}
          <button
            type="button"
            disabled={disabled}
            tabIndex={revealSkipsTab ? -1 : undefined}
            aria-label={shown ? "Hide password" : "Show password"}
            aria-controls={inputId}
            className={cx(
              "absolute inset-y-1 right-1 flex w-8 items-center justify-center rounded text-muted hover:text-neutral-800 disabled:opacity-50 dark:hover:text-neutral-200",
              FOCUS_RING,
            )}
            onClick={() => {
              setShown((current) => !current);
            }}
          >
            {shown ? (
              <EyeOff className="size-4" aria-hidden />
            ) : (
              <Eye className="size-4" aria-hidden />
            )}
          </button>
        </div>
      ) : (
        input
      )}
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
