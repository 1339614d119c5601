// Timing of the live channel: heartbeat, dead-connection limit and reconnection back-off.

export const PING_INTERVAL_MS = 30_000;
/** Without a "pong" for this long the connection counts as dead. */
export const PONG_TIMEOUT_MS = 40_000;
export const MAX_RECONNECT_ATTEMPTS = 10;
const FIRST_RETRY_MS = 2_000;
const LONGEST_RETRY_MS = 30_000;

/** The wait before the next attempt, given how many attempts have failed in a row. */
export function reconnectDelayMs(failedAttempts: number): number {
  return Math.min(FIRST_RETRY_MS * 2 ** failedAttempts, LONGEST_RETRY_MS);
}
