import { gradientStops, type Paint } from "./paint";

export interface GradientFill {
  id: string;
  colors: readonly string[];
}

/**
 * The diagonal gradients a chart paints with, in an SVG of no size of their own: ids are
 * page-wide, so the chart's shapes reach them with `url(#id)`.
 */
export function GradientDefs({ gradients }: { gradients: readonly GradientFill[] }) {
  if (gradients.length === 0) return null;
  return (
    <svg width="0" height="0" aria-hidden className="absolute">
      <defs>
        {gradients.map((gradient) => (
          <linearGradient key={gradient.id} id={gradient.id} x1="0" y1="0" x2="1" y2="1">
            {gradientStops(gradient.colors).map((stop) => (
              <stop key={stop.offset} offset={stop.offset} stopColor={stop.color} />
            ))}
          </linearGradient>
        ))}
      </defs>
    </svg>
  );
}

/** The SVG fill of a paint: its colour, or a reference to its gradient under `id`. */
export function svgFill(paint: Paint, id: string): string {
  return paint.gradient ? `url(#${id})` : paint.color;
}
