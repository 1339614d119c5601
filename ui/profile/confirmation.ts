/** The word a destructive action waits for, exactly as typed: no trimming, no case folding. */
const CONFIRMATION_WORD = "delete";

export function isConfirmed(typed: string): boolean {
  return typed === CONFIRMATION_WORD;
}
