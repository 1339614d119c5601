import { Eye, EyeOff } from "lucide-react";
import { useId, useState, type ReactNode } from "react";

interface TextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  error?: string | undefined;
  disabled?: boolean;
  /** A password field hides its characters and offers an eye button to show them. */
  password?: boolean;
  type?: "text" | "email";
  placeholder?: string;
  autoComplete?: string;
  hint?: ReactNode;
  /** Shown at the right end of the label row (the "Forgot password?" link). */
  labelAside?: ReactNode;
}

// The focus ring is the shared one of the style sheet (the error colour on a field in error).
const INPUT =
  "w-full rounded-md border bg-page px-3 py-2 text-sm disabled:cursor-not-allowed disabled:opacity-60";

export function TextField({
  label,
  value,
  onChange,
  error,
  disabled = false,
  password = false,
  type = "text",
  placeholder,
  autoComplete,
  hint,
  labelAside,
}: TextFieldProps) {
  const id = useId();
  const [shown, setShown] = useState(false);
  const errorId = `${id}-error`;
  const border = error ? "border-red-500" : "border-field-line";
  return (
    <div className="mb-4">
      <div className="mb-1 flex items-center justify-between">
        <label htmlFor={id} className="text-sm font-medium">
          {label}
        </label>
        {labelAside}
      </div>
      <div className="relative">
        <input
          id={id}
          type={password && !shown ? "password" : password ? "text" : type}
          value={value}
          disabled={disabled}
          placeholder={placeholder}
          autoComplete={autoComplete}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? errorId : undefined}
          className={`${INPUT} ${border} ${password ? "pr-10" : ""}`}
          onChange={(event) => {
            onChange(event.target.value);
          }}
        />
        {password && (
          <button
            type="button"
            tabIndex={-1}
            disabled={disabled}
            aria-label={shown ? "Hide password" : "Show password"}
            className="absolute inset-y-0 right-0 flex w-10 items-center justify-center text-muted hover:text-neutral-800 disabled:opacity-50 dark:hover:text-neutral-200"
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
        )}
      </div>
      {hint && <p className="mt-1 text-xs text-muted">{hint}</p>}
      {error && (
        <p id={errorId} className="mt-1 text-xs text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
