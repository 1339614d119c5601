import { memo, useId, type KeyboardEvent, type PointerEvent } from "react";
import { formatClock, formatTarget } from "../../core/locale/durations";
import { parseLocalDate } from "../../core/locale/localDate";
import type { Activity } from "../../core/records";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { tourAnchor, type TourAnchor } from "../../core/ui/tourAnchors";
import { ActivityGlyph } from "../parts/ActivityGlyph";
import { GoalSymbol, STATUS_TEXT, STATUS_TINT } from "../parts/goalLook";
import { goalProgress, goalTargetForDay } from "../rules/goals";
import { trackedSeconds } from "../rules/periodTotals";
import { useShownTime } from "../useShownTime";
import { TileFill } from "./TileFill";
import "./tiles.css";

export type MoveDirection = "up" | "down" | "left" | "right";

const MOVE_KEYS: Record<string, MoveDirection> = {
  ArrowUp: "up",
  ArrowDown: "down",
  ArrowLeft: "left",
  ArrowRight: "right",
};

export interface ActivityTileProps {
  activity: Activity;
  /** The start of the running entry's part of today when this activity runs, else null. */
  runningStart: number | null;
  /** Today's local date, for the day's goal. */
  today: string;
  size: number;
  fullscreen: boolean;
  gridColumn: number;
  gridRow: number;
  /** The tile left behind while its copy is dragged. */
  faded: boolean;
  /** The cell under the pointer while a tile is dragged. */
  targeted: boolean;
  anchor: TourAnchor;
  onPress: (activityId: number) => void;
  onPointerDown: (activityId: number, event: PointerEvent<HTMLButtonElement>) => void;
  onMove: (activityId: number, direction: MoveDirection) => void;
}

const scaled = (value: number, size: number) => Math.round((value * size) / 100);

/** One activity on the grid: pressed to start, switch or stop; filled as its goal is met. */
export const ActivityTile = memo(function ActivityTile({
  activity,
  runningStart,
  today,
  size,
  fullscreen,
  gridColumn,
  gridRow,
  faded,
  targeted,
  anchor,
  onPress,
  onPointerDown,
  onMove,
}: ActivityTileProps) {
  const timeId = useId();
  const running = runningStart !== null;
  const shown = useShownTime(trackedSeconds(activity.todayTrackedTime), runningStart);
  const day = parseLocalDate(today) ?? new Date();
  const target = goalTargetForDay(activity.goal, day);
  const goal = activity.goal;
  const progress = goalProgress(shown / 60, target, goal?.goalType);
  const hasGoal = progress.applies && target !== null && goal !== null;

  const fillPercent = Math.max(hasGoal ? progress.fill : 0, running ? 20 : 0);
  let opacity = hasGoal ? Math.min(0.05 + (progress.progress / 100) * 0.2, 0.45) : 0.05;
  if (running) opacity = Math.max(opacity, 0.15);
  const tint = hasGoal ? STATUS_TINT[progress.status] : STATUS_TINT.none;

  const band = scaled(20, size);
  const margin = scaled(6, size);
  const showTime = shown > 0 || hasGoal;

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const direction = MOVE_KEYS[event.key];
    if (!event.altKey || direction === undefined) return;
    event.preventDefault();
    onMove(activity.id, direction);
  };

  return (
    <button
      type="button"
      data-tile={activity.id}
      aria-label={activity.name}
      aria-pressed={running}
      aria-describedby={showTime ? timeId : undefined}
      aria-keyshortcuts="Alt+ArrowUp Alt+ArrowDown Alt+ArrowLeft Alt+ArrowRight"
      title={activity.name}
      {...tourAnchor(anchor)}
      className={cx(
        "relative flex touch-manipulation flex-col overflow-hidden rounded-xl border bg-surface text-left shadow-sm transition-[transform,opacity,box-shadow] duration-150 select-none hover:shadow-md",
        running ? "running-ring border-red-500" : "border-line",
        faded && "scale-90 opacity-40",
        targeted && "outline-2 outline-offset-2 outline-focus",
        FOCUS_RING,
      )}
      style={{ width: size, height: size, gridColumn, gridRow }}
      onClick={() => {
        onPress(activity.id);
      }}
      onPointerDown={(event) => {
        onPointerDown(activity.id, event);
      }}
      onKeyDown={onKeyDown}
    >
      <TileFill percent={fillPercent} tint={tint} opacity={opacity} running={running} size={size} />
      <span
        className="relative flex shrink-0 items-center justify-end gap-1 text-muted"
        style={{ height: band, paddingInline: margin, paddingTop: Math.round(margin / 2) }}
      >
        {hasGoal && (
          <>
            <span className="font-medium tabular-nums" style={{ fontSize: scaled(10, size) }}>
              {formatTarget(target)}
            </span>
            <GoalSymbol type={goal.goalType} size={scaled(14, size)} />
          </>
        )}
      </span>
      <span
        className="relative flex min-h-0 flex-1 flex-col items-center justify-center gap-1"
        style={{ paddingInline: margin }}
      >
        <ActivityGlyph icon={activity.icon} color={activity.icon_color} size={scaled(32, size)} />
        <span
          className="w-full truncate text-center leading-tight font-medium"
          style={{ fontSize: fullscreen ? 14 : scaled(14, size) }}
        >
          {activity.name}
        </span>
      </span>
      <span
        className="relative flex shrink-0 items-center justify-center"
        style={{ height: band, paddingInline: margin, paddingBottom: Math.round(margin / 2) }}
      >
        {running && (
          <span
            className="absolute rounded-full bg-red-500"
            style={{ left: margin, width: scaled(8, size), height: scaled(8, size) }}
            aria-hidden
          />
        )}
        {showTime && (
          <span
            id={timeId}
            className={cx(
              "font-semibold tabular-nums",
              hasGoal ? STATUS_TEXT[progress.status] : "text-neutral-700 dark:text-neutral-300",
            )}
            style={{ fontSize: scaled(14, size) }}
          >
            {formatClock(shown)}
          </span>
        )}
      </span>
    </button>
  );
});
