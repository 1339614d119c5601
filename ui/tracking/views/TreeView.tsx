import { ChevronRight } from "lucide-react";
import { memo, useCallback, useEffect, useId, useMemo, useState } from "react";
import type { Activity } from "../../core/records";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { ActivityGlyph } from "../parts/ActivityGlyph";
import { NoActivities } from "../parts/NoActivities";
import { RunningDot } from "../parts/RunningDot";
import {
  COLLAPSED_NODES_KEY,
  parseCollapsedNodes,
  readPreference,
  writePreference,
} from "../rules/preferences";
import { buildTree, visibleTreeRows } from "../rules/treeRows";
import { useShownTime } from "../useShownTime";
import { ROW } from "./ActivityRow";
import { RowTime } from "./RowTime";

const INDENT_PX = 20;
const CHEVRON = "size-6";

interface TreeRowViewProps {
  activity: Activity;
  seconds: number;
  /** The running entry's start when this node or a descendant runs, else null. */
  runningStart: number | null;
  running: boolean;
  depth: number;
  hasChildren: boolean;
  expanded: boolean;
  today: string;
  onPress: (activityId: number) => void;
  onToggle: (activityId: number) => void;
}

const TreeRowView = memo(function TreeRowView({
  activity,
  seconds,
  runningStart,
  running,
  depth,
  hasChildren,
  expanded,
  today,
  onPress,
  onToggle,
}: TreeRowViewProps) {
  const timeId = useId();
  const shown = useShownTime(seconds, runningStart);
  const content = (
    <>
      <RunningDot running={runningStart !== null} />
      <ActivityGlyph icon={activity.icon} color={activity.icon_color} size={22} />
      <span className="min-w-0 flex-1 truncate text-sm font-medium">{activity.name}</span>
      <RowTime id={timeId} seconds={shown} goal={activity.goal} today={today} form="clock" />
    </>
  );
  return (
    <li className="flex items-center gap-1" style={{ paddingLeft: depth * INDENT_PX }}>
      {hasChildren ? (
        <button
          type="button"
          aria-label={`${expanded ? "Collapse" : "Expand"} ${activity.name}`}
          aria-expanded={expanded}
          className={cx(
            CHEVRON,
            "flex shrink-0 items-center justify-center rounded-md text-muted hover:bg-neutral-100 hover:text-neutral-900 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
            FOCUS_RING,
          )}
          onClick={() => {
            onToggle(activity.id);
          }}
        >
          <ChevronRight
            className={cx("size-4 transition-transform", expanded && "rotate-90")}
            aria-hidden
          />
        </button>
      ) : (
        <span className={cx(CHEVRON, "shrink-0")} aria-hidden />
      )}
      {activity.trackable ? (
        <button
          type="button"
          aria-label={activity.name}
          aria-pressed={running}
          aria-describedby={timeId}
          className={cx(ROW, "hover:bg-neutral-50 dark:hover:bg-neutral-800/60", FOCUS_RING)}
          onClick={() => {
            onPress(activity.id);
          }}
        >
          {content}
        </button>
      ) : (
        // A folder: it groups others and is never started; without children it is disabled.
        <div
          className={cx(ROW, "bg-neutral-50 dark:bg-neutral-900/40", !hasChildren && "opacity-50")}
          aria-disabled={hasChildren ? undefined : true}
          aria-describedby={timeId}
        >
          {content}
        </div>
      )}
    </li>
  );
});

interface TreeViewProps {
  activities: readonly Activity[];
  runningActivityId: number | null;
  runningStart: number | null;
  today: string;
  onPress: (activityId: number) => void;
}

function useCollapsedNodes() {
  const [collapsed, setCollapsed] = useState(
    () => new Set(parseCollapsedNodes(readPreference(COLLAPSED_NODES_KEY))),
  );
  const toggle = useCallback((id: number) => {
    setCollapsed((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);
  useEffect(() => {
    writePreference(COLLAPSED_NODES_KEY, JSON.stringify([...collapsed]));
  }, [collapsed]);
  return { collapsed, toggle };
}

/** The "Tree" view: every activity under its parent, each with its branch's time. */
export function TreeView({
  activities,
  runningActivityId,
  runningStart,
  today,
  onPress,
}: TreeViewProps) {
  const { collapsed, toggle } = useCollapsedNodes();
  const rows = useMemo(
    () => visibleTreeRows(buildTree(activities, runningActivityId), collapsed),
    [activities, runningActivityId, collapsed],
  );
  if (activities.length === 0) return <NoActivities text="No activities yet." />;
  return (
    <ul className="flex flex-col gap-1.5" aria-label="Activities">
      {rows.map(({ node, depth, expanded }) => (
        <TreeRowView
          key={node.activity.id}
          activity={node.activity}
          seconds={node.seconds}
          runningStart={node.holdsRunning ? runningStart : null}
          running={node.activity.id === runningActivityId}
          depth={depth}
          hasChildren={node.children.length > 0}
          expanded={expanded}
          today={today}
          onPress={onPress}
          onToggle={toggle}
        />
      ))}
    </ul>
  );
}
