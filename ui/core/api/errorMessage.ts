import type { ApiErrorBody } from "../records";

// General keys first, then the fields of the sign-in and sign-up forms.
const MESSAGE_KEYS = [
  "detail",
  "message",
  "error",
  "non_field_errors",
  "email",
  "password",
  "password_confirm",
  "password_confirmation",
  "username",
] as const;

// A text counts as itself, a list by its first element; an empty text says nothing.
function textOf(value: unknown): string | null {
  if (Array.isArray(value)) {
    const first: unknown = value[0];
    if (typeof first === "number") return String(first);
    value = first;
  }
  return typeof value === "string" && value !== "" ? value : null;
}

function firstText(body: ApiErrorBody, keys: Iterable<string>): string | null {
  for (const key of keys) {
    if (!Object.hasOwn(body, key)) continue;
    const text = textOf(body[key]);
    if (text !== null) return text;
  }
  return null;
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
