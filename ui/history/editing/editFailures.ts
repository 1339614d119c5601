import { isReportable } from "../../core/api/failures";

/** Timeline edits report failures to the console only; an ended session not at all. */
export function logEditFailure(text: string, error: unknown): void {
  if (isReportable(error)) console.error(text, error);
}
