import type { Activity } from "../../core/records";

/**
 * The activities that cannot become the parent of `activityId`: itself and everything below
 * it, found through `parent_id` (a loop in stored data ends the search instead of looping).
 */
export function unfitParents(
  activities: readonly Pick<Activity, "id" | "parent_id">[],
  activityId: number | null,
): number[] {
  if (activityId === null) return [];
  const excluded = new Set([activityId]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const activity of activities) {
      const parent = activity.parent_id ?? null;
      if (parent !== null && excluded.has(parent) && !excluded.has(activity.id)) {
        excluded.add(activity.id);
        grew = true;
      }
    }
  }
  return [...excluded];
}
