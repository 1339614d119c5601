import { ChevronDown } from "lucide-react";
import { useState } from "react";
import { isReportable } from "../core/api/failures";
import { apiClient } from "../core/api/apiClient";
import { useToast } from "../core/frame/toast/useToast";
import { Button } from "../core/ui/Button";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "../core/ui/Collapsible";
import { TextField } from "../core/ui/TextField";
import {
  passwordFailure,
  validatePasswordForm,
  type PasswordErrors,
  type PasswordField as Field,
  type PasswordFields,
  type PasswordMode,
} from "./passwordRules";
import { RowButton } from "./Section";

const SUCCESS_SHOWN_MS = 5_000;
const EMPTY: PasswordFields = { current_password: "", new_password: "", new_password_confirm: "" };

const TEXTS = {
  change: {
    row: "Change password",
    button: "Change Password",
    busy: "Changing Password...",
    success: "Password changed successfully!",
  },
  create: {
    row: "Create password",
    button: "Set Password",
    busy: "Setting Password...",
    success: "Password set successfully! You can now sign in with your email and password.",
  },
} as const;

function withoutField(errors: PasswordErrors, field: Field): PasswordErrors {
  return Object.fromEntries(Object.entries(errors).filter(([name]) => name !== field));
}

interface PasswordFormProps {
  mode: PasswordMode;
  /** After a password was created: the account has one now. */
  onCreated: () => void;
}

function PasswordForm({ mode, onCreated }: PasswordFormProps) {
  const { showToast } = useToast();
  const [fields, setFields] = useState<PasswordFields>(EMPTY);
  const [errors, setErrors] = useState<PasswordErrors>({});
  const [general, setGeneral] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const texts = TEXTS[mode];

  const edit = (field: Field) => (value: string) => {
    setFields((current) => ({ ...current, [field]: value }));
    setErrors((current) => withoutField(current, field));
  };

  const submit = async () => {
    setGeneral(null);
    const found = validatePasswordForm(fields, mode);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    setSending(true);
    try {
      if (mode === "change") {
        await apiClient.changePassword(
          fields.current_password,
          fields.new_password,
          fields.new_password_confirm,
        );
      } else {
        await apiClient.setPassword(fields.new_password, fields.new_password_confirm);
      }
      setFields(EMPTY);
      showToast(texts.success, "success", SUCCESS_SHOWN_MS);
      if (mode === "create") onCreated();
    } catch (failure) {
      if (!isReportable(failure)) return;
      const { fields: fieldErrors, general: line } = passwordFailure(failure);
      setErrors(fieldErrors);
      setGeneral(line);
    } finally {
      setSending(false);
    }
  };

  return (
    <form
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
      className="flex max-w-sm flex-col gap-4"
    >
      {mode === "change" && (
        <TextField
          password
          label="Current Password"
          placeholder="Enter current password"
          autoComplete="current-password"
          value={fields.current_password}
          onChange={edit("current_password")}
          error={errors.current_password}
          disabled={sending}
        />
      )}
      <TextField
        password
        label="New Password"
        placeholder="Enter new password"
        autoComplete="new-password"
        hint="Must be at least 8 characters"
        value={fields.new_password}
        onChange={edit("new_password")}
        error={errors.new_password}
        disabled={sending}
      />
      <TextField
        password
        label="Confirm New Password"
        placeholder="Confirm new password"
        autoComplete="new-password"
        value={fields.new_password_confirm}
        onChange={edit("new_password_confirm")}
        error={errors.new_password_confirm}
        disabled={sending}
      />
      {general && (
        <p role="alert" className="text-sm text-red-600 dark:text-red-400">
          {general}
        </p>
      )}
      <Button type="submit" busy={sending} className="self-start">
        {sending ? texts.busy : texts.button}
      </Button>
    </form>
  );
}

interface PasswordSectionProps {
  hasPassword: boolean;
  onCreated: () => void;
}

/** A row that opens the form to change the password, or to create one for a social account. */
export function PasswordSection({ hasPassword, onCreated }: PasswordSectionProps) {
  const [open, setOpen] = useState(false);
  const mode: PasswordMode = hasPassword ? "change" : "create";
  return (
    <Collapsible open={open} onOpenChange={setOpen}>
      <CollapsibleTrigger asChild>
        <RowButton
          title={TEXTS[mode].row}
          aside={
            <ChevronDown
              className={`size-4 shrink-0 text-muted transition-transform ${open ? "rotate-180" : ""}`}
              aria-hidden
            />
          }
        />
      </CollapsibleTrigger>
      <CollapsibleContent className="px-6 pb-5">
        {/* A new form per mode: a created password turns it into the change form, empty. */}
        <PasswordForm key={mode} mode={mode} onCreated={onCreated} />
      </CollapsibleContent>
    </Collapsible>
  );
}
