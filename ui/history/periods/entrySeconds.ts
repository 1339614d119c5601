// What the week and month lists count: each entry's seconds on its day, and entries grouped by
// activity.
import type { LocalDate, TimeEntry } from "../../core/records";
import { dayBounds, type DayBounds } from "../day/displayEntries";

/** The start the lists show and count from: the part of the entry that belongs to today. */
export function shownStart(entry: TimeEntry): number {
  return Date.parse(entry.today_start_time ?? entry.start_time);
}

const wholeSeconds = (ms: number) => (ms > 0 ? Math.floor(ms / 1000) : 0);

/**
 * An entry's seconds: while it runs, from its shown start to now; else its `duration` minutes
 * when the backend gives them; else from its shown start to its end; else nothing. A running
 * entry listed on an earlier day counts only up to that day's end, so that it is not counted
 * twice, once on each day.
 */
export function entrySeconds(entry: TimeEntry, now: number, day?: DayBounds): number {
  if (entry.is_active) {
    if (day && day.end < now) {
      return wholeSeconds(day.end + 1 - Math.max(Date.parse(entry.start_time), day.start));
    }
    return wholeSeconds(now - shownStart(entry));
  }
  if (typeof entry.duration === "number") return Math.max(0, Math.trunc(60 * entry.duration));
  if (entry.end_time !== null) return wholeSeconds(Date.parse(entry.end_time) - shownStart(entry));
  return 0;
}

export function totalSeconds(entries: readonly TimeEntry[], now: number, day?: DayBounds): number {
  return entries.reduce((sum, entry) => sum + entrySeconds(entry, now, day), 0);
}

/** Entries of one activity, summed. */
export interface ActivityGroup {
  activityId: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  seconds: number;
  count: number;
  running: boolean;
}

export interface CountedEntry {
  entry: TimeEntry;
  day?: DayBounds;
}

/** Groups by activity, largest total first (equal totals keep their first appearance). */
export function groupByActivity(entries: readonly CountedEntry[], now: number): ActivityGroup[] {
  const groups = new Map<number, ActivityGroup>();
  for (const { entry, day } of entries) {
    const seconds = entrySeconds(entry, now, day);
    const group = groups.get(entry.activity_id);
    if (group) {
      group.seconds += seconds;
      group.count += 1;
      group.running ||= entry.is_active;
    } else {
      groups.set(entry.activity_id, {
        activityId: entry.activity_id,
        name: entry.activity_name,
        icon: entry.activity_icon,
        iconColor: entry.activity_icon_color,
        seconds,
        count: 1,
        running: entry.is_active,
      });
    }
  }
  return [...groups.values()].sort((a, b) => b.seconds - a.seconds);
}

/** A day of a period's list, with its entries once they have arrived. */
interface ListedDay {
  day: LocalDate;
  entries: readonly TimeEntry[] | undefined;
}

/** A listed day's seconds; a running entry counts up to now or to the day's end. */
export function dayTotalSeconds(day: ListedDay, now: number): number {
  return day.entries ? totalSeconds(day.entries, now, dayBounds(day.day)) : 0;
}

/** The listed days' entries, each counted on its own day, for `groupByActivity`. */
export function countedEntries(days: readonly ListedDay[]): CountedEntry[] {
  return days.flatMap((day) =>
    (day.entries ?? []).map((entry) => ({ entry, day: dayBounds(day.day) })),
  );
}

/** A day's entries in the order the lists show them: by shown start, earliest first. */
export function byShownStart(entries: readonly TimeEntry[]): TimeEntry[] {
  return [...entries].sort((a, b) => shownStart(a) - shownStart(b));
}
