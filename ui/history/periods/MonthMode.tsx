import { CalendarRange } from "lucide-react";
import { useMemo, useState } from "react";
import { formatDayRange, formatWeekdayDay } from "../../core/locale/format";
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import { mondayRuns, periodDays } from "../../core/locale/periods";
import type { LocalDate } from "../../core/records";
import { Button } from "../../core/ui/Button";
import { Tooltip } from "../../core/ui/Tooltip";
import { useSecondTick } from "../../core/tracking/useSecondTick";
import {
  MONTHLY_GROUPING,
  readGrouping,
  writeGrouping,
  type MonthlyGrouping,
} from "../address/historyPreferences";
import { DaySection, secondsTotal } from "./DaySection";
import { countedEntries, dayTotalSeconds } from "./entrySeconds";
import { GroupBy } from "./GroupBy";
import { ActivityGroups, ListNote } from "./PeriodRows";
import { PeriodFooter, PeriodSection } from "./PeriodSection";
import { usePeriodDays } from "./usePeriodDays";

interface MonthModeProps {
  date: LocalDate;
  today: LocalDate;
  onOpenDay: (day: LocalDate, entryId: number) => void;
  onOpenWeek: (day: LocalDate) => void;
}

/**
 * The calendar month of the selected day, in runs of days that begin on Mondays whatever the
 * week start; or the month's activities summed.
 */
export function MonthMode({ date, today, onOpenDay, onOpenWeek }: MonthModeProps) {
  const [grouping, setGrouping] = useState<MonthlyGrouping>(() => readGrouping(MONTHLY_GROUPING));
  const month = useMemo(() => parseLocalDate(date) ?? new Date(), [date]);
  const days = useMemo(() => periodDays(month, "month", 1).map(toLocalDate), [month]);
  const runs = useMemo(
    () =>
      mondayRuns(month).map((run) => ({
        start: toLocalDate(run.start),
        end: toLocalDate(run.end),
      })),
    [month],
  );
  const shown = usePeriodDays(days, today);
  const now = useSecondTick(shown.running);
  const total = shown.days.reduce((sum, day) => sum + dayTotalSeconds(day, now), 0);

  let body;
  if (grouping === "month") {
    const entries = countedEntries(shown.days);
    body = (
      <div className="overflow-hidden rounded-xl border border-line bg-surface">
        {entries.length > 0 ? (
          <ActivityGroups entries={entries} now={now} />
        ) : (
          <ListNote>{shown.anyArrived ? "No entries this month" : "Loading..."}</ListNote>
        )}
      </div>
    );
  } else {
    body = (
      <div className="flex flex-col gap-3">
        {runs.map((run) => {
          const runDays = shown.days.filter((day) => day.day >= run.start && day.day <= run.end);
          const runTotal = runDays.reduce((sum, day) => sum + dayTotalSeconds(day, now), 0);
          const entries = countedEntries(runDays);
          const first = parseLocalDate(run.start) ?? month;
          const last = parseLocalDate(run.end) ?? month;
          return (
            <PeriodSection
              key={run.start}
              title={formatDayRange(first, last)}
              total={secondsTotal(runTotal)}
              action={
                <Tooltip content="View in week mode">
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={`View in week mode: ${formatDayRange(first, last)}`}
                    className="-mr-2 size-7"
                    onClick={() => {
                      onOpenWeek(run.start);
                    }}
                  >
                    <CalendarRange className="size-3.5" aria-hidden />
                  </Button>
                </Tooltip>
              }
            >
              {grouping === "week" ? (
                entries.length > 0 ? (
                  <ActivityGroups entries={entries} now={now} />
                ) : (
                  <ListNote>
                    {runDays.some((day) => day.loading) ? "Loading..." : "No entries"}
                  </ListNote>
                )
              ) : (
                runDays.map((day) => (
                  <DaySection
                    key={day.day}
                    day={day.day}
                    title={formatWeekdayDay(parseLocalDate(day.day) ?? month)}
                    isToday={day.day === today}
                    entries={day.entries}
                    loading={day.loading}
                    grouped={grouping === "day"}
                    now={day.running ? now : 0}
                    onEdit={onOpenDay}
                    nested
                  />
                ))
              )}
            </PeriodSection>
          );
        })}
      </div>
    );
  }

  return (
    <div>
      <GroupBy
        value={grouping}
        options={MONTHLY_GROUPING.values}
        onChange={(next) => {
          setGrouping(next);
          writeGrouping(MONTHLY_GROUPING, next);
        }}
      />
      {body}
      <PeriodFooter label="Month Total" total={secondsTotal(total)} />
    </div>
  );
}
