import { isSameDay } from "date-fns";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Link } from "react-router";
import { areaStripBands } from "../../catalogue/areaStripBands";
import { useAreas } from "../../catalogue/useAreas";
import { PageHeader } from "../../core/frame/PageHeader";
import { Spinner } from "../../core/frame/ui/Spinner";
import { toLocalDate } from "../../core/locale/localDate";
import { weekStartDay as localeWeekStartDay } from "../../core/locale/weekStart";
import type { Activity, Area } from "../../core/records";
import { useAuth } from "../../core/session/useAuth";
import { Card } from "../../core/ui/Card";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import { DistributionPanel } from "./DistributionPanel";
import { PeriodActivityRow, stripText } from "./PeriodActivityRow";
import { PeriodBar } from "./PeriodBar";
import {
  PERIOD_PAGES,
  followsTodayAfter,
  goalOf,
  isCurrentPeriodPage,
  periodDateLabel,
  scheduledCountText,
  stepPeriodPage,
  type PeriodPageKind,
} from "./periodViewRules";
import { useFollowToday } from "./useFollowToday";
import { usePeriodActivities } from "./usePeriodActivities";

/** One of "/daily", "/weekly" and "/monthly": the period's planned time and its activities. */
export function PeriodViewPage({ kind }: { kind: PeriodPageKind }) {
  const page = PERIOD_PAGES[kind];
  const { user } = useAuth();
  const usesAreas = user?.use_areas ?? true;
  const { areas, loadingAreas } = useAreas();
  const { currentEntry, startTracking, switchTracking, stopTracking } = useTimeTracking();
  const weekStartDay = useMemo(() => localeWeekStartDay(), []);

  const [date, setDate] = useState(() => new Date());
  const following = useRef(true);
  useFollowToday(kind, date, setDate, following);

  const day = toLocalDate(date);
  const { activities, loading, error } = usePeriodActivities(kind, day, weekStartDay);
  const current = isCurrentPeriodPage(kind, date, weekStartDay);

  const move = (direction: -1 | 1) => {
    const next = stepPeriodPage(kind, date, direction);
    following.current = followsTodayAfter(
      direction < 0 ? "back" : "forward",
      isSameDay(next, new Date()),
    );
    setDate(next);
  };

  const runningId = currentEntry?.activity_id ?? null;
  // The press handler reads the latest tracking state through a ref, so that it stays the same
  // function and a start or stop redraws only the two rows whose look changes.
  const tracking = useRef({ currentEntry, startTracking, switchTracking, stopTracking });
  useEffect(() => {
    tracking.current = { currentEntry, startTracking, switchTracking, stopTracking };
  });
  const press = useCallback((id: number) => {
    const { currentEntry: running, ...commands } = tracking.current;
    const action =
      running?.activity_id === id
        ? commands.stopTracking()
        : running
          ? commands.switchTracking(id)
          : commands.startTracking(id);
    action.catch((failure: unknown) => {
      console.error("Failed to update tracking:", failure);
    });
  }, []);

  let content;
  if (loadingAreas && areas.length === 0) {
    content = <StateCard className={MUTED_TEXT}>Loading...</StateCard>;
  } else if (loading) {
    content = (
      <StateCard className={cx("flex-row justify-center gap-2", MUTED_TEXT)}>
        <Spinner />
        Loading activities...
      </StateCard>
    );
  } else if (error) {
    content = <StateCard className="text-red-600 dark:text-red-400">{error}</StateCard>;
  } else if (!activities || activities.length === 0) {
    content = (
      <StateCard>
        <p className="text-base font-medium">{page.emptyText}</p>
        <p className={MUTED_TEXT}>
          Go to{" "}
          <Link
            to="/track"
            className={cx(
              "rounded-sm font-medium text-neutral-900 underline underline-offset-4 dark:text-neutral-100",
              FOCUS_RING,
            )}
          >
            Manage Activities
          </Link>{" "}
          to create activities with goals
        </p>
      </StateCard>
    );
  } else {
    content = (
      <div className="grid items-start gap-6 lg:grid-cols-2">
        <DistributionPanel kind={kind} date={date} activities={activities} areas={areas} />
        <ActivitiesPanel
          kind={kind}
          activities={activities}
          areas={areas}
          usesAreas={usesAreas}
          runningId={runningId}
          onPress={press}
        />
      </div>
    );
  }

  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader title={page.title} description={page.description} />
      <div className="mb-4">
        <PeriodBar
          label={periodDateLabel(kind, date, weekStartDay)}
          unit={page.unit}
          returnLabel={page.returnLabel}
          returnDisabled={current}
          onPrevious={() => {
            move(-1);
          }}
          onNext={() => {
            move(1);
          }}
          onReturn={() => {
            following.current = true;
            setDate(new Date());
          }}
        />
      </div>
      {content}
    </main>
  );
}

function StateCard({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <Card
      className={cx("flex flex-col items-center gap-1 px-6 py-16 text-center text-sm", className)}
    >
      {children}
    </Card>
  );
}

interface ActivitiesPanelProps {
  kind: PeriodPageKind;
  activities: readonly Activity[];
  areas: readonly Area[];
  usesAreas: boolean;
  runningId: number | null;
  onPress: (id: number) => void;
}

function ActivitiesPanel({
  kind,
  activities,
  areas,
  usesAreas,
  runningId,
  onPress,
}: ActivitiesPanelProps) {
  const names = useMemo(
    () => new Map(activities.map((activity) => [activity.id, activity.name])),
    [activities],
  );
  const areasById = useMemo(() => new Map(areas.map((area) => [area.id, area])), [areas]);
  return (
    <Card className="flex min-w-0 flex-col p-5">
      <h2 className="text-base font-semibold">Activities</h2>
      <p className={cx("mb-3 text-sm", MUTED_TEXT)}>{scheduledCountText(activities.length)}</p>
      <ul className="flex flex-col gap-2">
        {activities.map((activity) => {
          const running = activity.id === runningId;
          return (
            <PeriodActivityRow
              key={activity.id}
              id={activity.id}
              name={activity.name}
              icon={activity.icon}
              iconColor={activity.icon_color}
              parentName={
                activity.parent_id !== null ? (names.get(activity.parent_id) ?? null) : null
              }
              goal={goalOf(activity, kind)}
              running={running}
              strip={stripText(areaStripBands(activity.assignments, areasById, running, usesAreas))}
              onPress={onPress}
            />
          );
        })}
      </ul>
    </Card>
  );
}
