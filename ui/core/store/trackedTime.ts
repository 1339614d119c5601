import type { TrackedTime } from "../records";

/** Adds (or, when negative, takes away) seconds; the total never drops below zero. */
export function addSecondsToTrackedTime(
  time: Partial<TrackedTime> | null | undefined,
  seconds: number,
): TrackedTime {
  const current = (time?.hours ?? 0) * 3600 + (time?.minutes ?? 0) * 60 + (time?.seconds ?? 0);
  const total = Math.max(0, Math.floor(current + seconds));
  return {
    hours: Math.floor(total / 3600),
    minutes: Math.floor((total % 3600) / 60),
    seconds: total % 60,
  };
}
