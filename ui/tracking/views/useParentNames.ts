import { useMemo } from "react";
import type { Activity } from "../../core/records";

/** Each activity's name by id, for the small parent line above a row's name. */
export function useParentNames(activities: readonly Activity[]): ReadonlyMap<number, string> {
  return useMemo(
    () => new Map(activities.map((activity) => [activity.id, activity.name])),
    [activities],
  );
}
