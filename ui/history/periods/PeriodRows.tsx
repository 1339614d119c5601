import { ArrowRight, Clock } from "lucide-react";
import { memo, type ReactNode } from "react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";
import { formatMinutes, formatUnits } from "../../core/locale/durations";
import { formatTime } from "../../core/locale/format";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { groupByActivity, type CountedEntry } from "./entrySeconds";

const NO_COLOUR = "#6b7280";

/** An activity's picture in the lists: its icon, or a dot in its colour. */
function RowIcon({
  icon,
  color,
}: {
  icon: string | null | undefined;
  color: string | null | undefined;
}) {
  if (icon) return <ActivityIcon icon={icon} color={color || NO_COLOUR} size={18} />;
  return (
    <span className="flex size-[18px] shrink-0 items-center justify-center" aria-hidden>
      <span className="size-2.5 rounded-full" style={{ background: color || NO_COLOUR }} />
    </span>
  );
}

function Row({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <li className={cx("flex min-h-10 items-center gap-3 px-4 py-1.5 text-sm", className)}>
      {children}
    </li>
  );
}

function RunningClock() {
  return (
    <Clock
      className="size-3.5 shrink-0 animate-pulse text-red-500"
      aria-label="Running"
      role="img"
    />
  );
}

/**
 * The tip of a row's button, drawn by the page's styles alone: a month lists hundreds of rows,
 * and a tooltip component for each would cost more than the rows. It stands to the button's
 * left, inside the row, on hover or keyboard focus.
 */
function RowTip({ children }: { children: ReactNode }) {
  return (
    <span
      aria-hidden
      className="pointer-events-none absolute top-1/2 right-full z-10 mr-1 -translate-y-1/2 rounded-md bg-neutral-900 px-2 py-1 text-xs whitespace-nowrap text-white opacity-0 shadow transition-opacity group-focus-within/tip:opacity-100 group-hover/tip:opacity-100 group-hover/tip:delay-300 dark:bg-neutral-100 dark:text-neutral-900"
    >
      {children}
    </span>
  );
}

interface EntryRowProps {
  id: number;
  day: string;
  name: string;
  icon: string | null;
  iconColor: string | null;
  start: number;
  end: number | null;
  running: boolean;
  seconds: number;
  onEdit: (day: string, entryId: number) => void;
}

/** One entry of a day: when, how long, and the way to it on the day timeline. */
export const EntryRow = memo(function EntryRow({
  id,
  day,
  name,
  icon,
  iconColor,
  start,
  end,
  running,
  seconds,
  onEdit,
}: EntryRowProps) {
  return (
    <Row>
      <RowIcon icon={icon} color={iconColor} />
      <span className={cx("min-w-0 flex-1 truncate", running && "font-semibold")}>{name}</span>
      <span className="shrink-0 text-xs text-muted tabular-nums">
        {formatTime(start)} – {running ? "now" : end === null ? "—" : formatTime(end)}
      </span>
      <span className="flex w-24 shrink-0 items-center justify-end gap-1.5 font-medium tabular-nums">
        {running && <RunningClock />}
        {formatUnits(seconds)}
      </span>
      <span className="group/tip relative flex">
        <Button
          variant="ghost"
          size="icon"
          aria-label={`Edit in day view: ${name}`}
          className="-mr-2 size-7"
          onClick={() => {
            onEdit(day, id);
          }}
        >
          <ArrowRight className="size-3.5" aria-hidden />
        </Button>
        <RowTip>Edit in day view</RowTip>
      </span>
    </Row>
  );
});

interface GroupRowProps {
  name: string;
  icon: string | null;
  iconColor: string | null;
  count: number;
  seconds: number;
  running: boolean;
}

/** One activity's entries of a period, summed. */
export const GroupRow = memo(function GroupRow({
  name,
  icon,
  iconColor,
  count,
  seconds,
  running,
}: GroupRowProps) {
  return (
    <Row>
      <RowIcon icon={icon} color={iconColor} />
      <span className={cx("min-w-0 flex-1 truncate", running && "font-semibold")}>
        {name}
        {count > 1 && <span className="ml-1.5 text-xs font-normal text-muted">× {count}</span>}
      </span>
      <span className="flex shrink-0 items-center gap-1.5 font-medium tabular-nums">
        {running && <RunningClock />}
        {formatUnits(seconds)}
      </span>
    </Row>
  );
});

interface TotalRowProps {
  name: string;
  icon: string | null | undefined;
  iconColor: string | null | undefined;
  minutes: number;
}

/** One activity's time in a period of the year, as the statistics report it. */
export const TotalRow = memo(function TotalRow({ name, icon, iconColor, minutes }: TotalRowProps) {
  return (
    <Row>
      <RowIcon icon={icon} color={iconColor} />
      <span className="min-w-0 flex-1 truncate">{name}</span>
      <span className="shrink-0 font-medium tabular-nums">{formatMinutes(minutes)}</span>
    </Row>
  );
});

/** A period's entries summed per activity, largest first. */
export function ActivityGroups({
  entries,
  now,
}: {
  entries: readonly CountedEntry[];
  now: number;
}) {
  return (
    <RowList>
      {groupByActivity(entries, now).map((group) => (
        <GroupRow
          key={group.activityId}
          name={group.name}
          icon={group.icon}
          iconColor={group.iconColor}
          count={group.count}
          seconds={group.seconds}
          running={group.running}
        />
      ))}
    </RowList>
  );
}

/** The list's quiet line: loading, or nothing to show. */
export function ListNote({ children }: { children: ReactNode }) {
  return <p className="px-4 py-3 text-sm text-muted">{children}</p>;
}

export function RowList({ children }: { children: ReactNode }) {
  return <ul className="divide-y divide-line">{children}</ul>;
}
