import { useCallback, useMemo, useState } from "react";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { periodLengthMinutes } from "../../core/locale/periods";
import type { Activity, Area, StatisticsGroupBy, StatisticsReport } from "../../core/records";
import { Card } from "../../core/ui/Card";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { SegmentedControl } from "../SegmentedControl";
import { paintOf } from "../paint";
import { buildActivityTree, visibleTreeRows } from "./activityTree";
import { RingChart } from "./RingChart";
import { FlatRow, TreeRowView, type ChosenItem } from "./StatisticsList";
import { itemCount, trackedShare } from "./statisticsRules";
import type { ListViewMode } from "./viewPreferences";

const VIEW_SEGMENTS = [
  { value: "flat", label: "Flat", title: "Flat list sorted by time" },
  { value: "tree", label: "Tree", title: "Tree view with hierarchy" },
] as const;

interface StatisticsContentProps {
  report: StatisticsReport;
  groupBy: StatisticsGroupBy;
  viewMode: ListViewMode;
  onViewModeChange: (mode: ListViewMode) => void;
  activities: readonly Activity[];
  areas: readonly Area[];
  onOpen: (item: ChosenItem) => void;
}

/** The two cards of a loaded period: the ring with the total, and the ranked list. */
export function StatisticsContent({
  report,
  groupBy,
  viewMode,
  onViewModeChange,
  activities,
  areas,
  onOpen,
}: StatisticsContentProps) {
  const [collapsed, setCollapsed] = useState<ReadonlySet<number>>(() => new Set());
  const treeMode = groupBy === "activity" && viewMode === "tree";

  const tree = useMemo(
    () =>
      treeMode ? buildActivityTree(activities, report.items, report.total_minutes, areas) : [],
    [treeMode, activities, report, areas],
  );
  const treeRows = useMemo(() => visibleTreeRows(tree, collapsed), [tree, collapsed]);
  const toggle = useCallback((id: number) => {
    setCollapsed((previous) => {
      const next = new Set(previous);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);

  const length = periodLengthMinutes(report.period);
  const count = treeMode ? treeRows.length : report.items.length;

  return (
    <div className="grid items-start gap-6 lg:grid-cols-2">
      <Card className="flex min-w-0 flex-col p-5" {...tourAnchor("stats-chart")}>
        <h2 className="text-base font-semibold">Time Distribution</h2>
        {report.period.label && <p className={cx("text-sm", MUTED_TEXT)}>{report.period.label}</p>}
        <RingChart items={report.items} label="Time Distribution" />
        <div className="mt-auto flex flex-wrap items-baseline justify-between gap-x-3 gap-y-1 border-t border-line pt-4">
          <span className={cx("text-sm", MUTED_TEXT)}>Total Tracked</span>
          <span className="flex items-baseline gap-2">
            <span className="text-xl font-semibold tabular-nums">
              {formatStatisticsDuration(report.total_minutes)}
            </span>
            <span className={cx("text-sm tabular-nums", MUTED_TEXT)}>
              ({trackedShare(report.total_minutes, length)}% of {formatStatisticsDuration(length)})
            </span>
          </span>
        </div>
      </Card>

      <Card className="flex min-w-0 flex-col p-5">
        <div className="mb-3 flex items-start justify-between gap-3">
          <div>
            <h2 className="text-base font-semibold">
              {groupBy === "activity" ? "Activities" : "Areas"}
            </h2>
            <p className={cx("text-sm", MUTED_TEXT)}>{itemCount(count)}</p>
          </div>
          {groupBy === "activity" && (
            <SegmentedControl
              label="List view"
              size="sm"
              segments={VIEW_SEGMENTS}
              value={viewMode}
              onChange={onViewModeChange}
            />
          )}
        </div>
        <ul className="-mx-2 flex flex-col gap-0.5">
          {treeMode
            ? treeRows.map((row) => (
                <TreeRowView
                  key={row.node.id}
                  row={row}
                  collapsed={collapsed.has(row.node.id)}
                  onToggle={toggle}
                  onOpen={onOpen}
                />
              ))
            : report.items.map((item) => (
                <FlatRow
                  key={item.id}
                  id={item.id}
                  name={item.name}
                  icon={item.icon ?? null}
                  iconColor={item.icon_color ?? null}
                  paint={paintOf(item.color, item.gradient_colors)}
                  minutes={item.minutes}
                  percentage={item.percentage}
                  onOpen={onOpen}
                />
              ))}
        </ul>
      </Card>
    </div>
  );
}
