import type { Activity, Area } from "../../core/records";
import { cx } from "../../core/ui/cx";
import type { ViewMode } from "../rules/preferences";
import { TileGrid } from "../tiles/TileGrid";
import { AlphabeticalView } from "../views/AlphabeticalView";
import { AreaView } from "../views/AreaView";
import { TreeView } from "../views/TreeView";
import type { RunningActivity } from "./runningActivity";

interface ActivityViewsProps {
  view: ViewMode;
  activities: Activity[];
  areas: Area[];
  usesAreas: boolean;
  running: RunningActivity | null;
  today: string;
  fullscreen: boolean;
  /** The period's totals are on their way: the content is drawn faded. */
  loading: boolean;
  onPress: (activityId: number) => void;
}

/** The chosen view of the activities. */
export function ActivityViews({
  view,
  activities,
  areas,
  usesAreas,
  running,
  today,
  fullscreen,
  loading,
  onPress,
}: ActivityViewsProps) {
  const runningActivityId = running?.activityId ?? null;
  const runningStart = running?.start ?? null;
  let content;
  switch (view) {
    case "tiles":
      content = (
        <TileGrid
          activities={activities}
          runningActivityId={runningActivityId}
          runningStart={runningStart}
          today={today}
          fullscreen={fullscreen}
          onPress={onPress}
        />
      );
      break;
    case "tree":
      content = (
        <TreeView
          activities={activities}
          runningActivityId={runningActivityId}
          runningStart={runningStart}
          today={today}
          onPress={onPress}
        />
      );
      break;
    case "areas":
      content = (
        <AreaView
          activities={activities}
          areas={areas}
          runningActivityId={runningActivityId}
          runningStart={runningStart}
          today={today}
          onPress={onPress}
        />
      );
      break;
    case "alphabetical":
      content = (
        <AlphabeticalView
          activities={activities}
          areas={areas}
          usesAreas={usesAreas}
          runningActivityId={runningActivityId}
          runningStart={runningStart}
          today={today}
          onPress={onPress}
        />
      );
      break;
  }
  return (
    <div
      className={cx("transition-opacity duration-200", loading && "opacity-60")}
      aria-busy={loading || undefined}
    >
      {content}
    </div>
  );
}
