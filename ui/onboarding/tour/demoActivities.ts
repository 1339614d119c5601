import type { Activity } from "../../core/records";

type Candidate = Pick<Activity, "id" | "name" | "trackable" | "assignments">;

/**
 * The two activities the track screen's steps start and switch to: the first trackable one, and
 * the first other trackable one from a different area (by first assignment), or simply the
 * second trackable one. Fewer than two trackable activities give those there are.
 */
export function demoActivities<T extends Candidate>(catalogue: readonly T[]): T[] {
  const trackable = catalogue.filter((activity) => activity.trackable);
  const [first, ...others] = trackable;
  if (!first || others.length === 0) return trackable;
  const firstArea = first.assignments[0]?.area_id;
  const second = others.find((activity) => activity.assignments[0]?.area_id !== firstArea);
  return [first, second ?? (others[0] as T)];
}
