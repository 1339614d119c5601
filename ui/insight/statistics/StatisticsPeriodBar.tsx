import { ChevronLeft, ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { formatDayShortMonth, formatMonthYear, formatYear } from "../../core/locale/format";
import { periodEnd, periodStart } from "../../core/locale/periods";
import { IconButton } from "../../core/ui/Button";
import { Card } from "../../core/ui/Card";
import { SegmentedControl } from "../SegmentedControl";
import type { StatisticsMode } from "./statisticsRules";

// Stands in for the shared period bar until it is there: the statistics screen needs only
// its inputs, which this bar takes in the same form.

const MODE_SEGMENTS = [
  { value: "day", label: "Day" },
  { value: "week", label: "Week" },
  { value: "month", label: "Month" },
  { value: "quarter", label: "Quarter" },
  { value: "year", label: "Year" },
  { value: "custom", label: "Custom" },
] as const;

interface StatisticsPeriodBarProps {
  date: Date;
  mode: StatisticsMode;
  weekStartDay: number;
  onPrevious: () => void;
  onNext: () => void;
  onToday: () => void;
  onModeChange: (mode: StatisticsMode) => void;
  nextDisabled: boolean;
  todayDisabled: boolean;
  customLabel: ReactNode;
}

function periodText(date: Date, mode: Exclude<StatisticsMode, "custom">, weekStartDay: number) {
  const start = periodStart(date, mode, weekStartDay);
  const end = periodEnd(date, mode, weekStartDay);
  switch (mode) {
    case "day":
      return `${formatDayShortMonth(date)}, ${formatYear(date)}`;
    case "week":
    case "quarter":
      return `${formatDayShortMonth(start)} – ${formatDayShortMonth(end)}, ${formatYear(end)}`;
    case "month":
      return formatMonthYear(date);
    case "year":
      return formatYear(date);
  }
}

export function StatisticsPeriodBar(props: StatisticsPeriodBarProps) {
  const { date, mode, weekStartDay, nextDisabled, todayDisabled } = props;
  return (
    <Card className="flex flex-wrap items-center gap-3 px-3 py-2">
      <SegmentedControl
        label="Period"
        size="sm"
        segments={MODE_SEGMENTS}
        value={mode}
        onChange={props.onModeChange}
      />
      <div className="flex items-center gap-1">
        {mode !== "custom" && (
          <IconButton label="Previous period" onClick={props.onPrevious}>
            <ChevronLeft className="size-4" aria-hidden />
          </IconButton>
        )}
        {mode === "custom" ? (
          props.customLabel
        ) : (
          <button
            type="button"
            disabled={todayDisabled}
            onClick={props.onToday}
            className="rounded-md px-2 py-1 text-sm font-medium disabled:cursor-default"
          >
            {periodText(date, mode, weekStartDay)}
            {!todayDisabled && <span className="ml-2 text-xs text-muted">Today</span>}
          </button>
        )}
        {mode !== "custom" && (
          <IconButton label="Next period" disabled={nextDisabled} onClick={props.onNext}>
            <ChevronRight className="size-4" aria-hidden />
          </IconButton>
        )}
      </div>
    </Card>
  );
}
