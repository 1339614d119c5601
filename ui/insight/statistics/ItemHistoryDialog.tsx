import { ChevronLeft, ChevronRight, Minus, Plus, TrendingDown, TrendingUp } from "lucide-react";
import { useMemo, useState, type ReactNode } from "react";
import { useChartAnimation } from "../chartAnimation";
import { Spinner } from "../../core/frame/ui/Spinner";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { formatShortDate } from "../../core/locale/format";
import { parseLocalDate } from "../../core/locale/localDate";
import type { GoalType, HistoryPeriodType, StatisticsGroupBy } from "../../core/records";
import { IconButton } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { Dialog, DialogContent } from "../../core/ui/Dialog";
import { Slider } from "../../core/ui/Slider";
import { MUTED_TEXT } from "../../core/ui/styles";
import { ItemIcon } from "../ItemIcon";
import { SegmentedControl } from "../SegmentedControl";
import { GOAL_COLOR, HistoryChart, MET_COLOR, MISSED_COLOR } from "./HistoryChart";
import { historyChartModel } from "./historyChartData";
import {
  MAX_COUNT,
  MIN_COUNT,
  TREND_TEXT,
  defaultWindow,
  pageWindow,
  summarize,
  zoomWindow,
  type HistoryWindow,
  type Trend,
} from "./historyRules";
import type { ChosenItem } from "./StatisticsList";
import { useItemHistory } from "./useItemHistory";

const PERIODS = [
  { value: "day", label: "Days" },
  { value: "week", label: "Weeks" },
  { value: "month", label: "Months" },
] as const;

const BADGE: Record<GoalType, string> = { minimum: "Min", maximum: "Max", exact: "Exact" };

interface ItemHistoryDialogProps {
  item: ChosenItem | null;
  itemType: StatisticsGroupBy;
  weekStartDay: number;
  onClose: () => void;
}

/** The chosen row's minutes over a run of past days, weeks or months, against its goal. */
export function ItemHistoryDialog({
  item,
  itemType,
  weekStartDay,
  onClose,
}: ItemHistoryDialogProps) {
  return (
    <Dialog
      open={item !== null}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
    >
      {item && (
        // Keyed on the item: opening the dialog starts at 30 days, offset 0, no smoothing.
        <HistoryDialogBody
          key={`${itemType}-${String(item.id)}`}
          item={item}
          itemType={itemType}
          weekStartDay={weekStartDay}
        />
      )}
    </Dialog>
  );
}

function dateText(text: string | undefined): string {
  const date = parseLocalDate(text);
  return date ? formatShortDate(date) : (text ?? "");
}

function HistoryDialogBody({
  item,
  itemType,
  weekStartDay,
}: {
  item: ChosenItem;
  itemType: StatisticsGroupBy;
  weekStartDay: number;
}) {
  const [periods, setPeriods] = useState<HistoryWindow>(() => defaultWindow());
  const [smoothness, setSmoothness] = useState(0);
  const animation = useChartAnimation();
  const { history, loading, failed } = useItemHistory(itemType, item.id, periods, weekStartDay);

  const points = useMemo(() => history?.data_points ?? [], [history]);
  const model = useMemo(
    () => historyChartModel(history?.goal_type, points, smoothness),
    [history, points, smoothness],
  );
  const summary = useMemo(() => summarize(points), [points]);
  const first = points[0];
  const last = points.at(-1);
  const covered =
    first && last ? `${dateText(first.start_date)} — ${dateText(last.end_date)}` : "...";

  const title = (
    <span className="flex items-center gap-2">
      <ItemIcon icon={item.icon} iconColor={item.iconColor} paint={item.paint} size={20} />
      <span className="min-w-0 truncate">{item.name}</span>
      {model.goalType && (
        <span className="rounded-full bg-neutral-100 px-2 py-0.5 text-xs font-medium text-neutral-700 dark:bg-neutral-800 dark:text-neutral-300">
          {BADGE[model.goalType]}
        </span>
      )}
    </span>
  );

  let chart;
  if (failed) {
    chart = (
      <ChartMessage className="text-red-600 dark:text-red-400">
        Failed to load historical data
      </ChartMessage>
    );
  } else if (!history && loading) {
    chart = (
      <ChartMessage>
        <Spinner />
        Loading historical data...
      </ChartMessage>
    );
  } else if (points.length === 0) {
    chart = <ChartMessage>{loading ? "Loading..." : "No data for this period"}</ChartMessage>;
  } else {
    chart = (
      <div className="relative">
        <HistoryChart
          model={model}
          color={item.paint.color}
          smoothing={smoothness > 0}
          animation={animation}
        />
        {loading && (
          <div className="absolute inset-0 flex items-center justify-center gap-2 rounded-lg bg-surface/70 text-sm">
            <Spinner />
            Loading...
          </div>
        )}
      </div>
    );
  }

  return (
    <DialogContent title={title} showClose width="xl" className="sm:max-w-4xl">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <SegmentedControl
          label="Period"
          size="sm"
          segments={PERIODS}
          value={periods.periodType}
          onChange={(periodType: HistoryPeriodType) => {
            setPeriods(defaultWindow(periodType));
          }}
        />
        <div className="flex items-center gap-1">
          <IconButton
            label="Show older periods"
            disabled={loading}
            onClick={() => {
              setPeriods((current) => pageWindow(current, "older"));
            }}
          >
            <ChevronLeft className="size-4" aria-hidden />
          </IconButton>
          <span className="min-w-44 text-center text-sm tabular-nums">{covered}</span>
          <IconButton
            label="Show newer periods"
            disabled={loading || periods.offset === 0}
            onClick={() => {
              setPeriods((current) => pageWindow(current, "newer"));
            }}
          >
            <ChevronRight className="size-4" aria-hidden />
          </IconButton>
        </div>
        <div className="flex items-center gap-1">
          <IconButton
            label="Zoom out (show more periods)"
            disabled={periods.count >= MAX_COUNT}
            onClick={() => {
              setPeriods((current) => zoomWindow(current, "out"));
            }}
          >
            <Minus className="size-4" aria-hidden />
          </IconButton>
          <IconButton
            label="Zoom in (show fewer periods)"
            disabled={periods.count <= MIN_COUNT}
            onClick={() => {
              setPeriods((current) => zoomWindow(current, "in"));
            }}
          >
            <Plus className="size-4" aria-hidden />
          </IconButton>
        </div>
      </div>

      <div className="flex items-center gap-3">
        <span className="shrink-0 text-sm font-medium">Smoothness</span>
        <Slider
          label="Smoothness"
          value={smoothness}
          min={0}
          max={10}
          step={1}
          onValueChange={setSmoothness}
          className="max-w-64"
        />
        <span className={cx("w-5 text-right text-sm tabular-nums", MUTED_TEXT)}>{smoothness}</span>
      </div>

      {chart}

      {model.goalType && points.length > 0 && <GoalLegend goalType={model.goalType} />}

      <dl className="grid grid-cols-2 gap-3 sm:grid-cols-4">
        <SummaryTile label="Total" value={formatStatisticsDuration(summary.total)} />
        <SummaryTile label="Average" value={formatStatisticsDuration(summary.average)} />
        <SummaryTile label="Max" value={formatStatisticsDuration(summary.max)} />
        <SummaryTile label="Trend" value={<TrendValue trend={summary.trend} />} />
      </dl>
    </DialogContent>
  );
}

function ChartMessage({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <div
      className={cx(
        "flex h-[280px] items-center justify-center gap-2 rounded-lg border border-dashed border-line text-sm",
        className ?? MUTED_TEXT,
      )}
    >
      {children}
    </div>
  );
}

type MarkKind = "dot" | "band" | "line";

const MARK_CLASS: Record<MarkKind, string> = {
  dot: "size-2.5 rounded-full",
  band: "h-2.5 w-4 rounded-sm opacity-35",
  line: "h-0 w-4 border-t-2 border-dashed",
};

function LegendMark({ color, label, kind }: { color: string; label: string; kind: MarkKind }) {
  return (
    <span className="inline-flex items-center gap-1.5">
      <span
        aria-hidden
        className={MARK_CLASS[kind]}
        style={kind === "line" ? { borderColor: color } : { background: color }}
      />
      {label}
    </span>
  );
}

function GoalLegend({ goalType }: { goalType: GoalType }) {
  return (
    <div className={cx("flex flex-wrap items-center gap-4 text-xs", MUTED_TEXT)}>
      <LegendMark color={MET_COLOR} label="Goal met" kind="dot" />
      <LegendMark color={MISSED_COLOR} label="Goal not met" kind="dot" />
      {goalType === "exact" ? (
        <LegendMark color={MET_COLOR} label="Target zone (±10%)" kind="band" />
      ) : (
        <LegendMark
          color={GOAL_COLOR}
          label={goalType === "minimum" ? "Minimum goal" : "Maximum goal"}
          kind="line"
        />
      )}
    </div>
  );
}

function SummaryTile({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="rounded-lg border border-line px-3 py-2">
      <dt className={cx("text-xs", MUTED_TEXT)}>{label}</dt>
      <dd className="mt-0.5 text-base font-semibold tabular-nums">{value}</dd>
    </div>
  );
}

function TrendValue({ trend }: { trend: Trend }) {
  const Icon = trend === "up" ? TrendingUp : trend === "down" ? TrendingDown : null;
  return (
    <span className="inline-flex items-center gap-1.5">
      {Icon && <Icon className="size-4" aria-hidden />}
      {TREND_TEXT[trend]}
    </span>
  );
}
