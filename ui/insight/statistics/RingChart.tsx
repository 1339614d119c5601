import { memo, useId, useLayoutEffect, useMemo, useRef, useState } from "react";
import { Pie, PieChart, Sector, type PieSectorShapeProps } from "recharts";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { useChartAnimation } from "../chartAnimation";
import type { StatisticsItem } from "../../core/records";
import { GradientDefs, svgFill, type GradientFill } from "../GradientDefs";
import { paintOf } from "../paint";
import { percentText } from "./statisticsRules";

const HEIGHT = 320;
const OUTER_RADIUS = 90;
const INNER_RADIUS = 58;
const HOVER_GROWTH = 10;
const LABEL_DISTANCE = 25;
const RADIAN = Math.PI / 180;
const LABEL_MARGIN = 4;

interface Slice {
  name: string;
  value: number;
  fill: string;
  detail: string;
}

interface RingChartProps {
  items: readonly StatisticsItem[];
  /** Names the chart for assistive technology. */
  label: string;
}

/** The ring of the period's time per activity or area, in the answer's order. */
export const RingChart = memo(function RingChart({ items, label }: RingChartProps) {
  const baseId = useId().replace(/:/g, "");
  const animation = useChartAnimation();
  const [hovered, setHovered] = useState<number | null>(null);

  const { slices, gradients } = useMemo(() => {
    const gradients: GradientFill[] = [];
    const slices: Slice[] = items.map((item, index) => {
      const paint = paintOf(item.color, item.gradient_colors);
      const id = `${baseId}-slice-${String(index)}`;
      if (paint.gradient) gradients.push({ id, colors: paint.gradient });
      return {
        name: item.name,
        value: item.minutes,
        fill: svgFill(paint, id),
        detail: `${formatStatisticsDuration(item.minutes)} (${percentText(item.percentage)}%)`,
      };
    });
    return { slices, gradients };
  }, [items, baseId]);

  const shape = (props: PieSectorShapeProps) => {
    const active = props.index === hovered;
    const slice = slices[props.index];
    return (
      <g>
        <Sector
          {...props}
          outerRadius={props.outerRadius + (active ? HOVER_GROWTH : 0)}
          className="stroke-surface"
          strokeWidth={active ? 3 : 1}
        />
        {active && slice && <SliceLabel {...props} slice={slice} />}
      </g>
    );
  };

  return (
    <div role="img" aria-label={label} className="relative" style={{ height: HEIGHT }}>
      <GradientDefs gradients={gradients} />
      <PieChart
        responsive
        style={{ width: "100%", height: HEIGHT, overflow: "visible" }}
        accessibilityLayer={false}
      >
        <Pie
          data={slices}
          dataKey="value"
          nameKey="name"
          innerRadius={INNER_RADIUS}
          outerRadius={OUTER_RADIUS}
          startAngle={90}
          endAngle={-270}
          stroke="#ffffff"
          isAnimationActive={animation}
          animationDuration={500}
          shape={shape}
          rootTabIndex={-1}
          onMouseEnter={(_, index) => {
            setHovered(index);
          }}
          onMouseLeave={() => {
            setHovered(null);
          }}
        />
      </PieChart>
    </div>
  );
});

/** The hovered slice's name and figures, outside the ring on the slice's middle angle. */
function SliceLabel({
  cx,
  cy,
  midAngle,
  outerRadius,
  slice,
}: PieSectorShapeProps & { slice: Slice }) {
  const angle = -(midAngle ?? 0) * RADIAN;
  const radius = outerRadius + HOVER_GROWTH + LABEL_DISTANCE;
  const x = cx + radius * Math.cos(angle);
  const y = cy + radius * Math.sin(angle);
  const anchor = Math.cos(angle) >= 0 ? "start" : "end";
  const text = useRef<SVGTextElement>(null);
  const [shift, setShift] = useState(0);

  // A long name beside a narrow card would run out of the chart: slide it back inside.
  useLayoutEffect(() => {
    const element = text.current;
    const box = element?.getBBox();
    // Nothing laid out (a hidden chart) gives nothing to measure.
    if (!element || !box || box.width === 0) return;
    const applied = Number(element.getAttribute("x")) - x;
    const left = box.x - applied;
    const right = left + box.width;
    const width = cx * 2;
    let next = 0;
    if (left < LABEL_MARGIN) next = LABEL_MARGIN - left;
    else if (right > width - LABEL_MARGIN) next = width - LABEL_MARGIN - right;
    setShift((current) => (Math.abs(current - next) < 0.5 ? current : next));
  }, [cx, x, slice]);

  return (
    <text ref={text} x={x + shift} y={y} textAnchor={anchor} className="pointer-events-none">
      <tspan
        x={x + shift}
        dy="-0.2em"
        className="fill-neutral-900 text-xs font-semibold dark:fill-neutral-100"
      >
        {slice.name}
      </tspan>
      <tspan x={x + shift} dy="1.3em" className="fill-neutral-500 text-xs dark:fill-neutral-400">
        {slice.detail}
      </tspan>
    </text>
  );
}
