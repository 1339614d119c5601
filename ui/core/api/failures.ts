// Reading a failed request: the message it shows, the messages of a form's fields, and whether
// it is reported at all.
import type { ApiErrorBody } from "../records";
import { isSessionExpiredError } from "./errors";

// Texts that speak for the whole request rather than for one field of a form.
const GENERAL_KEYS = ["detail", "message", "error", "non_field_errors"];
// A request's message: a general text first, then the fields of the sign-in and sign-up forms.
const MESSAGE_KEYS = [
  ...GENERAL_KEYS,
  "email",
  "password",
  "password_confirm",
  "password_confirmation",
  "username",
];

/**
 * A body's value as a message: a text as it is, a list by its first element (a number in a list
 * counts as its digits); an empty text, an empty list or anything else says nothing.
 */
export function textOf(value: unknown): string | undefined {
  if (Array.isArray(value)) {
    const first: unknown = value[0];
    if (typeof first === "number") return String(first);
    value = first;
  }
  return typeof value === "string" && value !== "" ? value : undefined;
}

function firstText(body: ApiErrorBody, keys: Iterable<string>): string | undefined {
  for (const key of keys) {
    if (!Object.hasOwn(body, key)) continue;
    const text = textOf(body[key]);
    if (text !== undefined) return text;
  }
  return undefined;
}

export function isErrorBody(value: unknown): value is ApiErrorBody {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The message for a failed request: the backend's own text when it gave one. */
export function errorMessageFor(statusText: string, body: unknown): string {
  const fallback = `API Error: ${statusText}`;
  if (!isErrorBody(body)) return fallback;
  return firstText(body, MESSAGE_KEYS) ?? firstText(body, Object.keys(body)) ?? fallback;
}

/** The parsed error body a failed request carries, if any. */
export function errorBodyOf(error: unknown): ApiErrorBody | undefined {
  if (typeof error !== "object" || error === null) return undefined;
  const body = (error as { fieldErrors?: unknown }).fieldErrors;
  return isErrorBody(body) ? body : undefined;
}

/**
 * Whether the failure names fields a form can show its messages beside. A body holding only a
 * general text ("detail", say) names none: that one becomes a notice instead, so that no
 * failure goes unreported.
 */
export function hasFieldErrors(error: unknown): boolean {
  const body = errorBodyOf(error);
  return body !== undefined && Object.keys(body).some((key) => !GENERAL_KEYS.includes(key));
}

/** A field's message in a failure (see `textOf`). */
export function fieldMessage(error: unknown, field: string): string | undefined {
  // A plain object thrown in place of an error counts as the body itself.
  const body = errorBodyOf(error) ?? (isPlainBody(error) ? error : undefined);
  return textOf(body?.[field]);
}

function isPlainBody(value: unknown): value is ApiErrorBody {
  return isErrorBody(value) && !(value instanceof Error);
}

/** The failure's own message, or `fallback` when it has none. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** An ended session is never reported: the user is on the way to the sign-in screen. */
export function isReportable(error: unknown): boolean {
  return !isSessionExpiredError(error);
}
