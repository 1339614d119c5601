import { Eye, EyeOff } from "lucide-react";
import { useId, useState } from "react";
import { cx } from "../core/ui/cx";
import { INPUT_CLASS } from "../core/ui/TextField";
import { FOCUS_RING, MUTED_TEXT } from "../core/ui/styles";

interface PasswordFieldProps {
  label: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
  autoComplete: "current-password" | "new-password";
  error?: string | undefined;
  hint?: string;
  disabled?: boolean;
}

/** A labelled password field whose eye button shows and hides what was typed. */
export function PasswordField({
  label,
  placeholder,
  value,
  onChange,
  autoComplete,
  error,
  hint,
  disabled = false,
}: PasswordFieldProps) {
  const id = useId();
  const [shown, setShown] = useState(false);
  const describedBy = cx(error && `${id}-error`, hint && `${id}-hint`) || undefined;
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      <div className="relative">
        <input
          id={id}
          type={shown ? "text" : "password"}
          value={value}
          placeholder={placeholder}
          autoComplete={autoComplete}
          disabled={disabled}
          aria-invalid={error ? true : undefined}
          aria-describedby={describedBy}
          className={cx(
            INPUT_CLASS,
            "pr-10",
            error ? "border-red-500 focus-visible:outline-focus-invalid" : "border-field-line",
          )}
          onChange={(event) => {
            onChange(event.target.value);
          }}
        />
        <button
          type="button"
          disabled={disabled}
          aria-label={shown ? "Hide password" : "Show password"}
          aria-controls={id}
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
      {hint && (
        <p id={`${id}-hint`} className={cx("text-xs", MUTED_TEXT)}>
          {hint}
        </p>
      )}
      {error && (
        <p id={`${id}-error`} className="text-xs text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
