import { CalendarDays } from "lucide-react";
import { useMemo, useState } from "react";
import { formatMinutes } from "../../core/locale/durations";
import { formatDayRange, formatMonth } from "../../core/locale/format";
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import { isSamePeriod, periodEnd, yearMonths, yearWeekStarts } from "../../core/locale/periods";
import type { LocalDate, StatisticsQuery, StatisticsReport } from "../../core/records";
import { Button } from "../../core/ui/Button";
import { Tooltip } from "../../core/ui/Tooltip";
import {
  YEARLY_GROUPING,
  readGrouping,
  writeGrouping,
  type YearlyGrouping,
} from "../address/historyPreferences";
import { GroupBy } from "./GroupBy";
import { ListNote, RowList, TotalRow } from "./PeriodRows";
import { PeriodFooter, PeriodSection } from "./PeriodSection";
import { useYearStatistics } from "./useYearStatistics";

interface YearModeProps {
  date: LocalDate;
  today: LocalDate;
  weekStart: number;
  onOpenMonth: (day: LocalDate) => void;
}

interface YearPeriod {
  start: Date;
  query: StatisticsQuery;
}

/** The periods of the year's list and the statistics query of each. */
function yearPeriods(
  year: Date,
  grouping: YearlyGrouping,
  weekStart: number,
  now: Date,
): YearPeriod[] {
  const base = { groupBy: "activity" as const };
  if (grouping === "year") {
    const start = new Date(year.getFullYear(), 0, 1);
    return [{ start, query: { ...base, periodType: "year", date: toLocalDate(start) } }];
  }
  if (grouping === "month") {
    return yearMonths(year, now).map((start) => ({
      start,
      query: { ...base, periodType: "month", date: toLocalDate(start) },
    }));
  }
  return yearWeekStarts(year, weekStart, now).map((start) => ({
    start,
    query: { ...base, periodType: "week", date: toLocalDate(start), weekStartDay: weekStart },
  }));
}

function Items({
  report,
  settled,
  empty,
}: {
  report: StatisticsReport | undefined;
  settled: boolean;
  empty: string;
}) {
  if (!report) return <ListNote>{settled ? empty : "Loading..."}</ListNote>;
  if (report.items.length === 0) return <ListNote>{empty}</ListNote>;
  return (
    <RowList>
      {report.items.map((item) => (
        <TotalRow
          key={item.id}
          name={item.name}
          icon={item.icon}
          iconColor={item.icon_color}
          minutes={item.minutes}
        />
      ))}
    </RowList>
  );
}

const minutesTotal = (minutes: number) => (minutes > 0 ? formatMinutes(minutes) : "—");

/** The calendar year of the selected day, from the backend's statistics. */
export function YearMode({ date, today, weekStart, onOpenMonth }: YearModeProps) {
  const [grouping, setGrouping] = useState<YearlyGrouping>(() => readGrouping(YEARLY_GROUPING));
  const year = useMemo(() => parseLocalDate(date) ?? new Date(), [date]);
  const now = useMemo(() => parseLocalDate(today) ?? new Date(), [today]);
  const periods = useMemo(
    () => yearPeriods(year, grouping, weekStart, now),
    [year, grouping, weekStart, now],
  );
  const queries = useMemo(() => periods.map((period) => period.query), [periods]);
  const { reports, settled } = useYearStatistics(queries);

  const total = reports.reduce((sum, report) => sum + (report?.total_minutes ?? 0), 0);

  let body;
  if (grouping === "year") {
    body = (
      <div className="overflow-hidden rounded-xl border border-line bg-surface">
        <Items report={reports[0]} settled={settled[0] ?? false} empty="No data this year" />
      </div>
    );
  } else {
    body = (
      <div className="flex flex-col gap-3">
        {periods.map((period, i) => {
          const report = reports[i];
          const kind = grouping === "week" ? "week" : "month";
          const current = isSamePeriod(period.start, now, kind, weekStart);
          const title =
            kind === "week"
              ? formatDayRange(period.start, periodEnd(period.start, "week", weekStart))
              : formatMonth(period.start);
          return (
            <PeriodSection
              key={period.query.date}
              title={title}
              badge={current ? "Current" : null}
              total={minutesTotal(report?.total_minutes ?? 0)}
              action={
                kind === "month" && (
                  <Tooltip content="View in month mode">
                    <Button
                      variant="ghost"
                      size="icon"
                      aria-label={`View in month mode: ${title}`}
                      className="-mr-2 size-7"
                      onClick={() => {
                        onOpenMonth(toLocalDate(period.start));
                      }}
                    >
                      <CalendarDays className="size-3.5" aria-hidden />
                    </Button>
                  </Tooltip>
                )
              }
            >
              <Items report={report} settled={settled[i] ?? false} empty="No data" />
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
        options={YEARLY_GROUPING.values}
        onChange={(next) => {
          setGrouping(next);
          writeGrouping(YEARLY_GROUPING, next);
        }}
      />
      {body}
      <PeriodFooter label="Year Total" total={formatMinutes(total)} />
    </div>
  );
}
