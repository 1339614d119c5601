import { memo, useId, useMemo } from "react";
import { Pie, PieChart, Tooltip, type TooltipContentProps } from "recharts";
import { useChartAnimation } from "../chartAnimation";
import { formatGoal } from "../../core/locale/durations";
import type { Activity, Area } from "../../core/records";
import { Card } from "../../core/ui/Card";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import { GradientDefs, svgFill, type GradientFill } from "../GradientDefs";
import {
  PERIOD_PAGES,
  allocation,
  distributionSubtitle,
  freeTimeText,
  periodHoursText,
  pieSlices,
  type PeriodPageKind,
} from "./periodViewRules";

const HEIGHT = 320;

interface PieRow {
  name: string;
  value: number;
  fill: string;
}

interface DistributionPanelProps {
  kind: PeriodPageKind;
  date: Date;
  activities: readonly Activity[];
  areas: readonly Area[];
}

/** The pie of the period's hours: each goal a slice, the rest "Free Time"; then the sums. */
export const DistributionPanel = memo(function DistributionPanel({
  kind,
  date,
  activities,
  areas,
}: DistributionPanelProps) {
  const baseId = useId().replace(/:/g, "");
  const animation = useChartAnimation();
  const page = PERIOD_PAGES[kind];
  const { scheduled, free } = allocation(activities, kind, date);

  const { rows, gradients } = useMemo(() => {
    const gradients: GradientFill[] = [];
    const rows: PieRow[] = pieSlices(activities, kind, date, areas).map((slice) => {
      const id = `${baseId}-${slice.key}`;
      if (slice.paint.gradient) gradients.push({ id, colors: slice.paint.gradient });
      return { name: slice.name, value: slice.minutes, fill: svgFill(slice.paint, id) };
    });
    return { rows, gradients };
  }, [activities, kind, date, areas, baseId]);

  return (
    <Card className="flex min-w-0 flex-col p-5">
      <h2 className="text-base font-semibold">{page.distributionTitle}</h2>
      <p className={cx("text-sm", MUTED_TEXT)}>{distributionSubtitle(kind, date)}</p>
      <div
        role="img"
        aria-label={page.distributionTitle}
        // Slice edges take the card's colour: gaps between slices in either theme.
        className="relative [&_.recharts-sector]:stroke-surface"
        style={{ height: HEIGHT }}
      >
        <GradientDefs gradients={gradients} />
        <PieChart responsive style={{ width: "100%", height: HEIGHT }} accessibilityLayer={false}>
          <Pie
            data={rows}
            dataKey="value"
            nameKey="name"
            outerRadius={100}
            startAngle={90}
            endAngle={-270}
            stroke="#ffffff"
            strokeWidth={2}
            isAnimationActive={animation}
            animationDuration={500}
            rootTabIndex={-1}
          />
          <Tooltip content={SliceTooltip} isAnimationActive={false} />
        </PieChart>
      </div>
      <dl className="flex flex-col gap-2 border-t border-line pt-4 text-sm">
        <Line label="Scheduled Time" value={formatGoal(scheduled)} />
        <Line label="Free Time" value={freeTimeText(free)} />
        <Line label={page.totalLabel} value={periodHoursText(kind, date)} strong />
      </dl>
    </Card>
  );
});

function Line({
  label,
  value,
  strong = false,
}: {
  label: string;
  value: string;
  strong?: boolean;
}) {
  return (
    <div className="flex items-baseline justify-between gap-3">
      <dt className={strong ? "font-semibold" : MUTED_TEXT}>{label}</dt>
      <dd className={cx("tabular-nums", strong ? "font-semibold" : "font-medium")}>{value}</dd>
    </div>
  );
}

function SliceTooltip({ active, payload }: TooltipContentProps) {
  const row = payload[0]?.payload as PieRow | undefined;
  if (!active || !row) return null;
  return (
    <div className="rounded-lg border border-line bg-surface px-3 py-2 text-xs shadow-lg">
      <p className="font-semibold">{row.name}</p>
      <p className="tabular-nums">{formatGoal(row.value)}</p>
    </div>
  );
}
