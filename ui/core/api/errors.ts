import type { ApiErrorBody } from "../records";

const SESSION_EXPIRED = "SessionExpiredError";

/** The session has ended; callers drop it silently, the user lands on the sign-in screen. */
export class SessionExpiredError extends Error {
  constructor() {
    super("Session expired");
    this.name = SESSION_EXPIRED;
  }
}

/** Also true for errors that lost their type on the way (only the name survived). */
export function isSessionExpiredError(error: unknown): boolean {
  if (error instanceof SessionExpiredError) return true;
  return (
    typeof error === "object" &&
    error !== null &&
    (error as { name?: unknown }).name === SESSION_EXPIRED
  );
}

/** A request the backend refused; `fieldErrors` is the parsed error body when it was JSON. */
export class ApiRequestError extends Error {
  readonly status: number;
  readonly fieldErrors?: ApiErrorBody;

  constructor(message: string, status: number, fieldErrors?: ApiErrorBody) {
    super(message);
    this.name = "ApiRequestError";
    this.status = status;
    if (fieldErrors !== undefined) this.fieldErrors = fieldErrors;
  }
}
