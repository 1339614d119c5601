import { failureText, fieldMessage } from "../core/api/failures";

// The password form's own checks, and how a refusal from the backend maps onto its fields.

/** "change" asks for the current password; "create" (an account without one) does not. */
export type PasswordMode = "change" | "create";

export interface PasswordFields {
  current_password: string;
  new_password: string;
  new_password_confirm: string;
}

export type PasswordField = keyof PasswordFields;
export type PasswordErrors = Partial<Record<PasswordField, string>>;

const MIN_PASSWORD_LENGTH = 8;

/** Every message at once, one per field; an empty object when the form may be sent. */
export function validatePasswordForm(fields: PasswordFields, mode: PasswordMode): PasswordErrors {
  const errors: PasswordErrors = {};
  if (mode === "change" && fields.current_password === "") {
    errors.current_password = "Current password is required";
  }
  if (fields.new_password === "") {
    errors.new_password = "New password is required";
  } else if (fields.new_password.length < MIN_PASSWORD_LENGTH) {
    errors.new_password = "Password must be at least 8 characters";
  }
  if (fields.new_password_confirm === "") {
    errors.new_password_confirm = "Please confirm your new password";
  } else if (fields.new_password_confirm !== fields.new_password) {
    errors.new_password_confirm = "Passwords do not match";
  }
  return errors;
}

export interface PasswordFailure {
  fields: PasswordErrors;
  /** The line under the form; null when the field messages say it all. */
  general: string | null;
}

const FIELDS: readonly PasswordField[] = [
  "current_password",
  "new_password",
  "new_password_confirm",
];

/**
 * A refused request. Messages for the three fields go beside them, with the body's general
 * line ("error", "non_field_errors") if it has one; without any field message the general line
 * is the error's own message.
 */
export function passwordFailure(error: unknown): PasswordFailure {
  const fields: PasswordErrors = {};
  for (const field of FIELDS) {
    const message = fieldMessage(error, field);
    if (message !== undefined) fields[field] = message;
  }
  if (Object.keys(fields).length > 0) {
    const general = fieldMessage(error, "error") ?? fieldMessage(error, "non_field_errors");
    return { fields, general: general ?? null };
  }
  return { fields, general: failureText(error, "An error occurred. Please try again.") };
}
