// How an activity or area is coloured on the charts and lists: one colour, or a diagonal
// gradient through several (an activity split over areas).
import type { Area, AreaAssignment } from "../core/records";

const FALLBACK_COLOR = "#3b82f6";

export interface Paint {
  color: string;
  /** Two or more colours for a gradient, else null. */
  gradient: string[] | null;
}

export interface GradientStop {
  /** Percent along the diagonal, "0%" ... "100%". */
  offset: string;
  color: string;
}

/** A paint from a colour and an optional colour list; a list of fewer than two is ignored. */
export function paintOf(
  color: string | null | undefined,
  colors?: readonly string[] | null,
): Paint {
  const gradient = colors && colors.length >= 2 ? [...colors] : null;
  return { color: color ?? gradient?.[0] ?? FALLBACK_COLOR, gradient };
}

/** Stops spread evenly from 0 % to 100 %. */
export function gradientStops(colors: readonly string[]): GradientStop[] {
  const last = Math.max(colors.length - 1, 1);
  return colors.map((color, index) => ({
    offset: `${String(Math.round((index / last) * 10_000) / 100)}%`,
    color,
  }));
}

/** The CSS background of a paint: the colour, or a 135° gradient through its colours. */
export function paintBackground(paint: Paint): string {
  if (!paint.gradient) return paint.color;
  const stops = gradientStops(paint.gradient).map((stop) => `${stop.color} ${stop.offset}`);
  return `linear-gradient(135deg, ${stops.join(", ")})`;
}

/**
 * The colours of an activity's areas in assignment order, leaving out areas that are unknown or
 * have no colour.
 */
function assignedAreaColors(
  assignments: readonly AreaAssignment[] | null | undefined,
  areas: readonly Area[],
): string[] {
  const colors: string[] = [];
  for (const assignment of assignments ?? []) {
    const color = areas.find((area) => area.id === assignment.area_id)?.color;
    if (color) colors.push(color);
  }
  return colors;
}

/** An activity painted by its areas: one area's colour, several as a gradient, else blue. */
export function areaPaint(
  assignments: readonly AreaAssignment[] | null | undefined,
  areas: readonly Area[],
): Paint {
  const colors = assignedAreaColors(assignments, areas);
  return paintOf(colors[0] ?? FALLBACK_COLOR, colors);
}

/** A stable key of a paint, for gradient ids and memo comparisons. */
export function paintKey(paint: Paint): string {
  return paint.gradient ? paint.gradient.join("|") : paint.color;
}
