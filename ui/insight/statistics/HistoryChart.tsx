import { memo } from "react";
import {
  Area,
  CartesianGrid,
  ComposedChart,
  Line,
  Tooltip,
  XAxis,
  YAxis,
  type TooltipContentProps,
} from "recharts";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { formatShortDate } from "../../core/locale/format";
import { parseLocalDate } from "../../core/locale/localDate";
import type { GoalType } from "../../core/records";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import type { HistoryChartModel, HistoryChartRow } from "./historyChartData";
import { durationTicks } from "./historyRules";

export const MET_COLOR = "#22c55e";
export const MISSED_COLOR = "#ef4444";
export const GOAL_COLOR = "#f59e0b";
const HEIGHT = 280;

const GOAL_NAME: Record<GoalType, string> = {
  minimum: "Minimum",
  maximum: "Maximum",
  exact: "Exact",
};

interface HistoryChartProps {
  model: HistoryChartModel;
  color: string;
  smoothing: boolean;
  animation: false | "auto";
}

interface DotProps {
  cx?: number;
  cy?: number;
  payload?: HistoryChartRow;
  index?: number;
}

function dotColor(row: HistoryChartRow | undefined, color: string): string {
  if (row?.met === true) return MET_COLOR;
  if (row?.met === false) return MISSED_COLOR;
  return color;
}

/** The minutes of each period against its goal, with the goal's band, line and legend. */
export const HistoryChart = memo(function HistoryChart({
  model,
  color,
  smoothing,
  animation,
}: HistoryChartProps) {
  const { rows, goalType, top } = model;
  const renderDot = (radius: number) =>
    function PeriodDot({ cx: x, cy: y, payload, index }: DotProps) {
      if (x === undefined || y === undefined) return <g key={index} />;
      return (
        <circle
          key={index}
          cx={x}
          cy={y}
          r={radius}
          fill={dotColor(payload, color)}
          className="stroke-surface"
          strokeWidth={2}
        />
      );
    };

  return (
    <ComposedChart
      data={rows}
      responsive
      style={{ width: "100%", height: HEIGHT }}
      margin={{ top: 8, right: 12, bottom: 0, left: 0 }}
      accessibilityLayer={false}
    >
      <CartesianGrid strokeDasharray="3 3" className="stroke-neutral-200 dark:stroke-neutral-800" />
      <XAxis
        dataKey="label"
        interval="preserveStartEnd"
        tick={{ fontSize: 11 }}
        className="fill-neutral-500"
        tickLine={false}
        minTickGap={12}
      />
      <YAxis
        width={56}
        tick={{ fontSize: 11 }}
        tickLine={false}
        tickFormatter={(value: number) => formatStatisticsDuration(value)}
        domain={top === undefined ? [0, "auto"] : [0, top]}
        ticks={top === undefined ? undefined : durationTicks(top)}
        allowDataOverflow={false}
      />
      {goalType && (
        <Area
          dataKey="band"
          stroke="none"
          fill={MET_COLOR}
          fillOpacity={0.15}
          isAnimationActive={false}
          activeDot={false}
          legendType="none"
          tooltipType="none"
        />
      )}
      {goalType === "exact" &&
        (["bandLow", "bandHigh"] as const).map((key) => (
          <Line
            key={key}
            dataKey={key}
            stroke={MET_COLOR}
            strokeWidth={1}
            strokeDasharray="4 4"
            dot={false}
            activeDot={false}
            isAnimationActive={false}
            tooltipType="none"
          />
        ))}
      {goalType && (
        <Line
          dataKey="goal"
          name={goalType === "exact" ? "Target" : "Goal"}
          stroke={goalType === "exact" ? MET_COLOR : GOAL_COLOR}
          strokeWidth={goalType === "exact" ? 1.5 : 2}
          strokeDasharray={goalType === "exact" ? "2 3" : "6 4"}
          dot={false}
          activeDot={false}
          isAnimationActive={false}
          tooltipType="none"
        />
      )}
      <Line
        dataKey="minutes"
        name="Minutes"
        stroke={color}
        strokeWidth={smoothing ? 1.5 : 2.5}
        strokeOpacity={smoothing ? 0.4 : 1}
        dot={renderDot(4)}
        activeDot={renderDot(6)}
        isAnimationActive={animation}
        animationDuration={400}
      />
      {smoothing && (
        <Line
          dataKey="trend"
          name="Trend"
          stroke={color}
          strokeWidth={3}
          dot={false}
          activeDot={false}
          isAnimationActive={false}
          tooltipType="none"
        />
      )}
      <Tooltip
        content={(props: TooltipContentProps) => <PeriodTooltip {...props} goalType={goalType} />}
        cursor={{ strokeDasharray: "3 3" }}
        isAnimationActive={false}
      />
    </ComposedChart>
  );
});

function dateText(text: string): string {
  const date = parseLocalDate(text);
  return date ? formatShortDate(date) : text;
}

function PeriodTooltip({
  active,
  payload,
  goalType,
}: TooltipContentProps & { goalType: GoalType | null }) {
  const row = payload[0]?.payload as HistoryChartRow | undefined;
  if (!active || !row) return null;
  const range =
    row.start === row.end ? dateText(row.start) : `${dateText(row.start)} — ${dateText(row.end)}`;
  return (
    <div className="rounded-lg border border-line bg-surface px-3 py-2 text-xs shadow-lg">
      <p className="font-semibold">{row.label}</p>
      <p className={MUTED_TEXT}>{range}</p>
      <p className="mt-1 flex items-center gap-2">
        <span className="font-medium tabular-nums">{formatStatisticsDuration(row.minutes)}</span>
        {row.met !== null && (
          <span
            className={cx(
              "rounded-full px-1.5 py-0.5 text-[10px] font-semibold",
              row.met
                ? "bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-300"
                : "bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-300",
            )}
          >
            {row.met ? "Goal met" : "Goal not met"}
          </span>
        )}
      </p>
      {goalType && row.goal !== null && (
        <p className={MUTED_TEXT}>
          {GOAL_NAME[goalType]}: {formatStatisticsDuration(row.goal)}
        </p>
      )}
    </div>
  );
}
