import { memo } from "react";
import { formatUnits } from "../../core/locale/durations";
import type { LocalDate, TimeEntry } from "../../core/records";
import { dayBounds } from "../day/displayEntries";
import {
  byShownStart,
  entrySeconds,
  groupByActivity,
  shownStart,
  totalSeconds,
} from "./entrySeconds";
import { GroupRow, EntryRow, ListNote, RowList } from "./PeriodRows";
import { PeriodSection } from "./PeriodSection";

/** A day's total in the seconds form, or a dash for nothing. */
export function secondsTotal(seconds: number): string {
  return seconds > 0 ? formatUnits(seconds) : "—";
}

interface DaySectionProps {
  day: LocalDate;
  title: string;
  isToday: boolean;
  entries: readonly TimeEntry[] | undefined;
  loading: boolean;
  grouped: boolean;
  /** The present, for a day that holds the running entry; otherwise 0, so the day keeps still. */
  now: number;
  onEdit: (day: LocalDate, entryId: number) => void;
  nested?: boolean;
}

/** One day of the week and month lists: its entries, or its activities summed. */
export const DaySection = memo(function DaySection({
  day,
  title,
  isToday,
  entries,
  loading,
  grouped,
  now,
  onEdit,
  nested = false,
}: DaySectionProps) {
  const bounds = dayBounds(day);
  const total = entries ? totalSeconds(entries, now, bounds) : 0;
  let body;
  if (!entries) body = <ListNote>{loading ? "Loading..." : "No entries"}</ListNote>;
  else if (entries.length === 0) body = <ListNote>No entries</ListNote>;
  else if (grouped)
    body = (
      <RowList>
        {groupByActivity(
          entries.map((entry) => ({ entry, day: bounds })),
          now,
        ).map((group) => (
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
  else
    body = (
      <RowList>
        {byShownStart(entries).map((entry) => (
          <EntryRow
            key={entry.id}
            id={entry.id}
            day={day}
            name={entry.activity_name}
            icon={entry.activity_icon}
            iconColor={entry.activity_icon_color}
            start={shownStart(entry)}
            end={entry.end_time === null ? null : Date.parse(entry.end_time)}
            running={entry.is_active}
            seconds={entrySeconds(entry, now, bounds)}
            onEdit={onEdit}
          />
        ))}
      </RowList>
    );
  return (
    <PeriodSection
      title={title}
      badge={isToday ? "Today" : null}
      total={secondsTotal(total)}
      nested={nested}
    >
      {body}
    </PeriodSection>
  );
});
