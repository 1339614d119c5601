import { useMemo } from "react";
import { userLanguage } from "../../core/locale/language";
import type { Activity, Area } from "../../core/records";
import { NoActivities } from "../parts/NoActivities";
import { groupByLetter } from "../rules/listGroups";
import { ActivityRow } from "./ActivityRow";
import { useParentNames } from "./useParentNames";

interface AlphabeticalViewProps {
  activities: readonly Activity[];
  areas: readonly Area[];
  usesAreas: boolean;
  runningActivityId: number | null;
  runningStart: number | null;
  today: string;
  onPress: (activityId: number) => void;
}

/** The "A-Z" view: trackable activities by name, under their first letter. */
export function AlphabeticalView({
  activities,
  areas,
  usesAreas,
  runningActivityId,
  runningStart,
  today,
  onPress,
}: AlphabeticalViewProps) {
  const groups = useMemo(() => groupByLetter(activities, userLanguage()), [activities]);
  const areasById = useMemo(() => new Map(areas.map((area) => [area.id, area])), [areas]);
  const parentNames = useParentNames(activities);
  if (groups.length === 0) return <NoActivities text="No activities yet." />;
  return (
    <div className="flex flex-col gap-5">
      {groups.map((group) => (
        <section key={group.letter} aria-label={group.letter} className="flex flex-col gap-1.5">
          <h2 className="px-1 text-sm font-semibold text-muted">{group.letter}</h2>
          <ul className="flex flex-col gap-1.5">
            {group.activities.map((activity) => (
              <li key={activity.id}>
                <ActivityRow
                  activity={activity}
                  parentName={
                    activity.parent_id === null
                      ? null
                      : (parentNames.get(activity.parent_id) ?? null)
                  }
                  runningStart={activity.id === runningActivityId ? runningStart : null}
                  today={today}
                  areasById={areasById}
                  usesAreas={usesAreas}
                  onPress={onPress}
                />
              </li>
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
