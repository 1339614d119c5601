import { Spinner } from "../../core/frame/ui/Spinner";
import { SOLID_BUTTON } from "./buttonStyles";

interface SubmitButtonProps {
  label: string;
  busyLabel: string;
  busy: boolean;
  disabled?: boolean;
}

export function SubmitButton({ label, busyLabel, busy, disabled = false }: SubmitButtonProps) {
  return (
    <button
      type="submit"
      disabled={busy || disabled}
      className={`${SOLID_BUTTON} disabled:cursor-not-allowed disabled:opacity-60`}
    >
      {busy && <Spinner />}
      {busy ? busyLabel : label}
    </button>
  );
}
