import { useMemo, useState } from "react";
import { toLocalDate } from "../../core/locale/localDate";
import { formatWeekdayDayMonth } from "../../core/locale/format";
import { parseLocalDate } from "../../core/locale/localDate";
import { periodDays } from "../../core/locale/periods";
import type { LocalDate } from "../../core/records";
import { useSecondTick } from "../../core/tracking/useSecondTick";
import {
  WEEKLY_GROUPING,
  readGrouping,
  writeGrouping,
  type WeeklyGrouping,
} from "../address/historyPreferences";
import { DaySection, secondsTotal } from "./DaySection";
import { countedEntries, dayTotalSeconds } from "./entrySeconds";
import { GroupBy } from "./GroupBy";
import { ActivityGroups, ListNote } from "./PeriodRows";
import { PeriodFooter } from "./PeriodSection";
import { usePeriodDays } from "./usePeriodDays";

interface WeekModeProps {
  date: LocalDate;
  today: LocalDate;
  weekStart: number;
  onOpenDay: (day: LocalDate, entryId: number) => void;
}

/** The week of the selected day: each day's entries, or the week's activities summed. */
export function WeekMode({ date, today, weekStart, onOpenDay }: WeekModeProps) {
  const [grouping, setGrouping] = useState<WeeklyGrouping>(() => readGrouping(WEEKLY_GROUPING));
  const days = useMemo(
    () => periodDays(parseLocalDate(date) ?? new Date(), "week", weekStart).map(toLocalDate),
    [date, weekStart],
  );
  const shown = usePeriodDays(days, today);
  const now = useSecondTick(shown.running);

  const total = shown.days.reduce((sum, day) => sum + dayTotalSeconds(day, now), 0);

  let body;
  if (grouping === "week") {
    const entries = countedEntries(shown.days);
    if (entries.length > 0) {
      body = (
        <div className="overflow-hidden rounded-xl border border-line bg-surface">
          <ActivityGroups entries={entries} now={now} />
        </div>
      );
    } else {
      body = (
        <div className="rounded-xl border border-line bg-surface">
          <ListNote>{shown.anyArrived ? "No entries this week" : "Loading..."}</ListNote>
        </div>
      );
    }
  } else {
    body = (
      <div className="flex flex-col gap-3">
        {shown.days.map((day) => (
          <DaySection
            key={day.day}
            day={day.day}
            title={formatWeekdayDayMonth(parseLocalDate(day.day) ?? new Date())}
            isToday={day.day === today}
            entries={day.entries}
            loading={day.loading}
            grouped={grouping === "day"}
            now={day.running ? now : 0}
            onEdit={onOpenDay}
          />
        ))}
      </div>
    );
  }

  return (
    <div>
      <GroupBy
        value={grouping}
        options={WEEKLY_GROUPING.values}
        onChange={(next) => {
          setGrouping(next);
          writeGrouping(WEEKLY_GROUPING, next);
        }}
      />
      {body}
      <PeriodFooter label="Week Total" total={secondsTotal(total)} />
    </div>
  );
}
