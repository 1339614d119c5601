import { memo, useId } from "react";
import type { Activity, Area } from "../../core/records";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { ActivityGlyph } from "../parts/ActivityGlyph";
import { AreaStrip } from "../../catalogue/AreaStrip";
import { RunningDot } from "../parts/RunningDot";
import { areaStripBands } from "../../catalogue/areaStripBands";
import { trackedSeconds } from "../rules/periodTotals";
import { useShownTime } from "../useShownTime";
import { RowTime } from "./RowTime";

export const ROW =
  "relative flex min-h-11 w-full items-center gap-3 rounded-lg border border-line bg-surface py-2 pr-3 pl-4 text-left transition-colors";

interface ActivityRowProps {
  activity: Activity;
  parentName: string | null;
  runningStart: number | null;
  today: string;
  areasById: ReadonlyMap<number, Area>;
  usesAreas: boolean;
  onPress: (activityId: number) => void;
}

/** A row of the by-area and A-Z views: pressed like a tile. */
export const ActivityRow = memo(function ActivityRow({
  activity,
  parentName,
  runningStart,
  today,
  areasById,
  usesAreas,
  onPress,
}: ActivityRowProps) {
  const timeId = useId();
  const running = runningStart !== null;
  const shown = useShownTime(trackedSeconds(activity.todayTrackedTime), runningStart, true);
  const bands = areaStripBands(activity.assignments, areasById, running, usesAreas);
  return (
    <button
      type="button"
      aria-label={activity.name}
      aria-pressed={running}
      aria-describedby={timeId}
      className={cx(
        ROW,
        "hover:bg-neutral-50 dark:hover:bg-neutral-800/60",
        running && "border-red-300 dark:border-red-900",
        FOCUS_RING,
      )}
      onClick={() => {
        onPress(activity.id);
      }}
    >
      <AreaStrip bands={bands} />
      <RunningDot running={running} />
      <ActivityGlyph icon={activity.icon} color={activity.icon_color} size={24} />
      <span className="flex min-w-0 flex-1 flex-col">
        {parentName !== null && <span className="truncate text-xs text-muted">{parentName}</span>}
        <span className="truncate text-sm font-medium">{activity.name}</span>
      </span>
      <RowTime id={timeId} seconds={shown} goal={activity.goal} today={today} form="units" />
    </button>
  );
});
