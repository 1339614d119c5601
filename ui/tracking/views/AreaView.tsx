import { memo, useMemo } from "react";
import type { Activity, Area } from "../../core/records";
import { NoActivities } from "../parts/NoActivities";
import { groupByArea, groupShare, type AreaGroup } from "../rules/listGroups";
import { trackedSeconds } from "../rules/periodTotals";
import { areaColor, UNKNOWN_AREA_COLOR } from "../../catalogue/areaColor";
import { ActivityRow } from "./ActivityRow";
import { GroupTime } from "./GroupTime";
import { useParentNames } from "./useParentNames";

interface AreaViewProps {
  activities: readonly Activity[];
  areas: readonly Area[];
  runningActivityId: number | null;
  runningStart: number | null;
  today: string;
  onPress: (activityId: number) => void;
}

interface AreaSectionProps {
  group: AreaGroup;
  areasById: ReadonlyMap<number, Area>;
  parentNames: ReadonlyMap<number, string>;
  runningActivityId: number | null;
  runningStart: number | null;
  today: string;
  onPress: (activityId: number) => void;
}

const AreaSection = memo(function AreaSection({
  group,
  areasById,
  parentNames,
  runningActivityId,
  runningStart,
  today,
  onPress,
}: AreaSectionProps) {
  const name = group.area?.name ?? "Unassigned";
  const color = group.area ? areaColor(group.area) : UNKNOWN_AREA_COLOR;
  const seconds = group.members.reduce(
    (sum, member) =>
      sum + groupShare(trackedSeconds(member.activity.todayTrackedTime), member.percentage),
    0,
  );
  const running = group.members.find((member) => member.activity.id === runningActivityId);
  const headingId = `area-group-${String(group.area?.id ?? "unassigned")}`;
  return (
    <section aria-labelledby={headingId} className="flex flex-col gap-1.5">
      <header className="flex items-center gap-2 px-1 py-1">
        <span
          className="size-3 shrink-0 rounded-full"
          style={{ backgroundColor: color }}
          aria-hidden
        />
        <h2 id={headingId} className="min-w-0 flex-1 truncate text-sm font-semibold">
          {name}
        </h2>
        <GroupTime
          seconds={seconds}
          runningStart={running ? runningStart : null}
          runningShare={running?.percentage ?? 0}
        />
      </header>
      <ul className="flex flex-col gap-1.5">
        {group.members.map(({ activity }) => (
          <li key={activity.id}>
            <ActivityRow
              activity={activity}
              parentName={
                activity.parent_id === null ? null : (parentNames.get(activity.parent_id) ?? null)
              }
              runningStart={activity.id === runningActivityId ? runningStart : null}
              today={today}
              areasById={areasById}
              usesAreas
              onPress={onPress}
            />
          </li>
        ))}
      </ul>
    </section>
  );
});

/** The "By Area" view: trackable activities under each of their areas, then the unassigned. */
export function AreaView({
  activities,
  areas,
  runningActivityId,
  runningStart,
  today,
  onPress,
}: AreaViewProps) {
  const groups = useMemo(() => groupByArea(activities, areas), [activities, areas]);
  const areasById = useMemo(() => new Map(areas.map((area) => [area.id, area])), [areas]);
  const parentNames = useParentNames(activities);
  if (groups.length === 0) return <NoActivities text="No activities yet." />;
  return (
    <div className="flex flex-col gap-5">
      {groups.map((group) => (
        <AreaSection
          key={group.area?.id ?? "unassigned"}
          group={group}
          areasById={areasById}
          parentNames={parentNames}
          runningActivityId={runningActivityId}
          runningStart={runningStart}
          today={today}
          onPress={onPress}
        />
      ))}
    </div>
  );
}
