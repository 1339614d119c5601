import { isSessionExpiredError } from "../core/api/errors";
import type { ApiErrorBody } from "../core/records";

// Texts that speak for the whole request rather than for one field of a form.
const GENERAL_KEYS = new Set(["detail", "message", "error", "non_field_errors"]);

/** The parsed error body a failed request carries, if any. */
export function errorBodyOf(error: unknown): ApiErrorBody | undefined {
  if (typeof error !== "object" || error === null) return undefined;
  const body = (error as { fieldErrors?: unknown }).fieldErrors;
  return typeof body === "object" && body !== null && !Array.isArray(body)
    ? (body as ApiErrorBody)
    : undefined;
}

/**
 * Whether the failure names fields a form can show its messages beside. A body holding only a
 * general text ("detail", say) names none: that one becomes a notice instead, so that no
 * failure goes unreported.
 */
export function hasFieldErrors(error: unknown): boolean {
  const body = errorBodyOf(error);
  return body !== undefined && Object.keys(body).some((key) => !GENERAL_KEYS.has(key));
}

/** A field's message in a failure: a text as it is, a list by its first element. */
export function fieldMessage(error: unknown, field: string): string | undefined {
  // A plain object thrown in place of an error counts as the body itself.
  const body = errorBodyOf(error) ?? (isPlainBody(error) ? error : undefined);
  const value = body?.[field];
  if (typeof value === "string" && value !== "") return value;
  if (Array.isArray(value) && value.length > 0) return String(value[0]);
  return undefined;
}

function isPlainBody(value: unknown): value is ApiErrorBody {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    !(value instanceof Error)
  );
}

/** The failure's own message, or `fallback` when it has none. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** An ended session is never reported: the user is on the way to the sign-in screen. */
export function isReportable(error: unknown): boolean {
  return !isSessionExpiredError(error);
}
