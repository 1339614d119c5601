import { useCallback, useMemo, useState, type ReactNode } from "react";
import { useActivities } from "../catalogue/useActivities";
import { useAreas } from "../catalogue/useAreas";
import { PageHeader } from "../core/frame/PageHeader";
import { Spinner } from "../core/frame/ui/Spinner";
import { toLocalDate } from "../core/locale/localDate";
import { weekStartDay as localeWeekStartDay } from "../core/locale/weekStart";
import type { StatisticsGroupBy, StatisticsQuery } from "../core/records";
import { useAuth } from "../core/session/useAuth";
import { Card } from "../core/ui/Card";
import { cx } from "../core/ui/cx";
import { MUTED_TEXT } from "../core/ui/styles";
import { SegmentedControl } from "./SegmentedControl";
import { CustomRangeLabel } from "./statistics/CustomRangeLabel";
import { ItemHistoryDialog } from "./statistics/ItemHistoryDialog";
import { StatisticsContent } from "./statistics/StatisticsContent";
import type { ChosenItem } from "./statistics/StatisticsList";
import { StatisticsPeriodBar } from "./statistics/StatisticsPeriodBar";
import {
  isCurrentStatisticsPeriod,
  stepStatisticsAnchor,
  type StatisticsMode,
} from "./statistics/statisticsRules";
import { useStatisticsReport } from "./statistics/useStatisticsReport";
import {
  readGroupBy,
  readListViewMode,
  writeGroupBy,
  writeListViewMode,
  type ListViewMode,
} from "./statistics/viewPreferences";

const GROUP_SEGMENTS = [
  { value: "activity", label: "Activity" },
  { value: "area", label: "Area" },
] as const;

function MessageCard({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <Card
      className={cx("flex flex-col items-center gap-1 px-6 py-16 text-center text-sm", className)}
    >
      {children}
    </Card>
  );
}

/** Statistics ("/statistics"): where the time of a period went, by activity or by area. */
export function StatisticsPage() {
  const { user } = useAuth();
  const usesAreas = user?.use_areas ?? true;
  const { activities } = useActivities();
  const { areas } = useAreas();
  const weekStartDay = useMemo(() => localeWeekStartDay(), []);

  const [mode, setMode] = useState<StatisticsMode>("day");
  const [anchor, setAnchor] = useState(() => new Date());
  const [customStart, setCustomStart] = useState<Date | null>(null);
  const [customEnd, setCustomEnd] = useState<Date | null>(null);
  const [storedGroupBy, setStoredGroupBy] = useState<StatisticsGroupBy>(readGroupBy);
  const [viewMode, setViewMode] = useState<ListViewMode>(readListViewMode);
  const [chosen, setChosen] = useState<ChosenItem | null>(null);

  // Without areas there is nothing to group by but activities.
  const groupBy: StatisticsGroupBy = usesAreas ? storedGroupBy : "activity";

  const query: StatisticsQuery | null = useMemo(() => {
    if (mode !== "custom") {
      return { groupBy, periodType: mode, date: toLocalDate(anchor), weekStartDay };
    }
    if (!customStart || !customEnd) return null;
    return {
      groupBy,
      periodType: "custom",
      startDate: toLocalDate(customStart),
      endDate: toLocalDate(customEnd),
      weekStartDay,
    };
  }, [groupBy, mode, anchor, customStart, customEnd, weekStartDay]);
  const { report, loading, error } = useStatisticsReport(query);

  const current = isCurrentStatisticsPeriod(mode, anchor, weekStartDay);
  const changeGroupBy = (next: StatisticsGroupBy) => {
    setStoredGroupBy(next);
    writeGroupBy(next);
  };
  const changeViewMode = useCallback((next: ListViewMode) => {
    setViewMode(next);
    writeListViewMode(next);
  }, []);
  const open = useCallback((item: ChosenItem) => {
    setChosen(item);
  }, []);

  let content;
  if (mode === "custom" && query === null) {
    content = (
      <MessageCard className={MUTED_TEXT}>
        Select start and end dates to view statistics
      </MessageCard>
    );
  } else if (loading && !report) {
    content = (
      <MessageCard className={cx("flex-row justify-center gap-2", MUTED_TEXT)}>
        <Spinner />
        Loading statistics...
      </MessageCard>
    );
  } else if (error && !report) {
    content = <MessageCard className="text-red-600 dark:text-red-400">{error}</MessageCard>;
  } else if (!report || report.items.length === 0) {
    content = (
      <MessageCard>
        <p className="text-base font-medium">No data for this period</p>
        <p className={MUTED_TEXT}>Track some time to see statistics here</p>
      </MessageCard>
    );
  } else {
    content = (
      <StatisticsContent
        report={report}
        groupBy={groupBy}
        viewMode={viewMode}
        onViewModeChange={changeViewMode}
        activities={activities}
        areas={areas}
        onOpen={open}
      />
    );
  }

  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader
        title="Statistics"
        description="View time tracking statistics by activity or area"
      />
      <div className="mb-4 flex flex-col gap-3">
        {usesAreas && (
          <SegmentedControl
            label="Group by"
            segments={GROUP_SEGMENTS}
            value={groupBy}
            onChange={changeGroupBy}
          />
        )}
        <StatisticsPeriodBar
          date={anchor}
          mode={mode}
          weekStartDay={weekStartDay}
          onPrevious={() => {
            setAnchor((date) => stepStatisticsAnchor(date, mode, -1));
          }}
          onNext={() => {
            setAnchor((date) => stepStatisticsAnchor(date, mode, 1));
          }}
          onToday={() => {
            setAnchor(new Date());
          }}
          onModeChange={setMode}
          nextDisabled={current}
          todayDisabled={current}
          customLabel={
            <CustomRangeLabel
              start={customStart}
              end={customEnd}
              onStartChange={setCustomStart}
              onEndChange={setCustomEnd}
              weekStartDay={weekStartDay}
            />
          }
        />
      </div>
      {error && report && (
        <p role="alert" className="mb-3 text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      {content}
      <ItemHistoryDialog
        item={chosen}
        itemType={groupBy}
        weekStartDay={weekStartDay}
        onClose={() => {
          setChosen(null);
        }}
      />
    </main>
  );
}
