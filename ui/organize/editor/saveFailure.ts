import { errorBodyOf, fieldMessage, textOf } from "../../core/api/failures";
import type { FormErrors, FormField } from "./validation";

const FIELDS: FormField[] = ["name", "assignments", "goal", "trackable"];

/**
 * A refused save's messages beside the form's fields. A general message about trackability
 * ("detail" or "non_field_errors") belongs to the trackable switch.
 */
export function errorsFromFailure(failure: unknown): FormErrors {
  const errors: FormErrors = {};
  for (const field of FIELDS) {
    const message = fieldMessage(failure, field);
    if (message !== undefined) errors[field] = message;
  }
  const body = errorBodyOf(failure) ?? {};
  for (const key of ["non_field_errors", "detail"]) {
    const text = textOf(body[key]);
    if (text !== undefined && text.toLowerCase().includes("trackable")) {
      errors.trackable = text;
      break;
    }
  }
  return errors;
}
