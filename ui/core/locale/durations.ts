// The ways a length of time is written. No leading zeros, except the clock form's minutes and
// seconds. Negative, fractional or missing inputs never print a minus sign or a fraction.

const pad2 = (value: number) => String(value).padStart(2, "0");

/** Whole units, never below 0 (NaN counts as 0). */
function wholeAtLeastZero(value: number): number {
  return value > 0 ? Math.floor(value) : 0;
}

/**
 * Clock form, for running timers and tile totals (seconds): "1:05:03" from an hour on,
 * else "5:03"; 0 or less reads "0:00".
 */
export function formatClock(seconds: number): string {
  const total = wholeAtLeastZero(seconds);
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = total % 60;
  if (hours > 0) return `${hours}:${pad2(minutes)}:${pad2(rest)}`;
  return `${minutes}:${pad2(rest)}`;
}

/**
 * Units form, also the history's seconds form (seconds): "1h 0m 5s", "4m 0s", "45s". Minutes
 * show once there are hours; seconds always show.
 */
export function formatUnits(seconds: number): string {
  const total = wholeAtLeastZero(seconds);
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = total % 60;
  if (hours > 0) return `${hours}h ${minutes}m ${rest}s`;
  if (minutes > 0) return `${minutes}m ${rest}s`;
  return `${rest}s`;
}

/**
 * Target form (minutes, rounded down), without zero parts: "45m", "2h", "2h 15m", "0m". Goal
 * targets, goal summaries, and the lengths in the drag magnifier read this way.
 */
export function formatTarget(minutes: number): string {
  const total = wholeAtLeastZero(minutes);
  const hours = Math.floor(total / 60);
  const rest = total % 60;
  if (hours === 0) return `${rest}m`;
  if (rest === 0) return `${hours}h`;
  return `${hours}h ${rest}m`;
}

/** Goal form of the period pages (minutes): "No goal" without a number, else the target form. */
export function formatGoal(minutes: number | null | undefined): string {
  if (typeof minutes !== "number" || Number.isNaN(minutes)) return "No goal";
  return formatTarget(minutes);
}

/**
 * The history's minutes form (minutes with a fraction): the seconds form of the same length,
 * rounded to the second, so 90.5 minutes read "1h 30m 30s".
 */
export function formatMinutes(minutes: number): string {
  return formatUnits(Math.round(minutes * 60));
}

/**
 * Timeline duration of an entry block (two instants in ms): "2h 5m 0s" with hours, else
 * "0m 45s" (minutes always shown).
 */
export function formatTimelineDuration(startMs: number, endMs: number): string {
  const total = wholeAtLeastZero((endMs - startMs) / 1000);
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = total % 60;
  if (hours > 0) return `${hours}h ${minutes}m ${rest}s`;
  return `${minutes}m ${rest}s`;
}

/**
 * Hours-and-minutes form (minutes, rounded down): "1h 0m" with hours, else "25m". Gaps, the
 * entry dialogs, the day total and the goal schedules' totals read this way.
 */
export function formatHoursMinutes(minutes: number): string {
  const total = wholeAtLeastZero(minutes);
  const hours = Math.floor(total / 60);
  const rest = total % 60;
  if (hours > 0) return `${hours}h ${rest}m`;
  return `${rest}m`;
}

/**
 * Hours-always form (minutes, rounded down): "0h 25m", "1h 0m". The weekly goal schedule's
 * header total reads this way.
 */
export function formatHoursAlways(minutes: number): string {
  const total = wholeAtLeastZero(minutes);
  return `${Math.floor(total / 60)}h ${total % 60}m`;
}

/**
 * Statistics duration (minutes that may carry a fraction): rounded to the minute, then "45m",
 * "2h" or "2h 15m". Rounding the whole keeps 119.7 minutes from reading "1h 60m".
 */
export function formatStatisticsDuration(minutes: number): string {
  return formatTarget(Math.round(minutes));
}
