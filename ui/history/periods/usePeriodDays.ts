import { useMemo } from "react";
import type { LocalDate, TimeEntry } from "../../core/records";
import { useDayLists } from "./useDayLists";

interface ShownDay {
  day: LocalDate;
  /** Undefined until the day's first answer (and for days after today, never asked for). */
  entries: readonly TimeEntry[] | undefined;
  /** Asked for and not answered yet. */
  loading: boolean;
  running: boolean;
}

export interface PeriodDays {
  days: ShownDay[];
  /** Some day holds the running entry: the clock ticks. */
  running: boolean;
  /** Some day's answer has arrived. */
  anyArrived: boolean;
}

/** The days of a period with their entries; only days up to today are asked for. */
export function usePeriodDays(days: readonly LocalDate[], today: LocalDate): PeriodDays {
  const requested = useMemo(() => days.filter((day) => day <= today), [days, today]);
  const { lists } = useDayLists(requested, today);
  return useMemo(() => {
    const shown = days.map((day, i) => {
      const entries = i < requested.length ? lists[i] : undefined;
      return {
        day,
        entries,
        loading: i < requested.length && entries === undefined,
        running: entries?.some((entry) => entry.is_active) ?? false,
      };
    });
    return {
      days: shown,
      running: shown.some((day) => day.running),
      anyArrived: shown.some((day) => day.entries !== undefined),
    };
  }, [days, requested, lists]);
}
