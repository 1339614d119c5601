export const RESEND_COOLDOWN_KEY = "resend_verification_cooldown";
export const RESEND_COOLDOWN_MS = 60_000;

/** Whole seconds left of a cool-down that ends at `endsAt`, rounded up; never below 0. */
function cooldownSecondsLeft(endsAt: number, now: number): number {
  return Math.max(0, Math.ceil((endsAt - now) / 1000));
}

/** The seconds left of the stored cool-down; 0 when none is stored or it is not a time. */
export function storedCooldownSeconds(now: number = Date.now()): number {
  const stored = Number(localStorage.getItem(RESEND_COOLDOWN_KEY) ?? "");
  return Number.isFinite(stored) && stored > 0 ? cooldownSecondsLeft(stored, now) : 0;
}
