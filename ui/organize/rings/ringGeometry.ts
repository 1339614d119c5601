// Geometry of the area-split rings. Angles are in degrees, 0° pointing right and growing
// clockwise (the screen's y axis points down), so -90° is the top.

/** The gap between two segments. */
const GAP_DEG = 3;
/** Where the first of several segments starts: half a gap after the top. */
const FIRST_START_DEG = -90 + GAP_DEG / 2;

export interface RingSegment {
  startDeg: number;
  endDeg: number;
}

/**
 * The segments of a split, in row order: each spans its share of the circle less the gaps
 * (percentage/100 × (360 − 3n)), with a 3° gap after each. A single row has no gap and starts
 * at the top.
 */
export function ringSegments(percentages: readonly number[]): RingSegment[] {
  if (percentages.length === 1) {
    return [{ startDeg: -90, endDeg: -90 + ((percentages[0] ?? 0) / 100) * 360 }];
  }
  const free = 360 - GAP_DEG * percentages.length;
  const segments: RingSegment[] = [];
  let start = FIRST_START_DEG;
  for (const percentage of percentages) {
    const end = start + (percentage / 100) * free;
    segments.push({ startDeg: start, endDeg: end });
    start = end + GAP_DEG;
  }
  return segments;
}

/** The middle of the gap after each segment but the last: where a boundary handle sits. */
export function boundaryAngles(percentages: readonly number[]): number[] {
  return ringSegments(percentages)
    .slice(0, -1)
    .map((segment) => segment.endDeg + GAP_DEG / 2);
}

function point(cx: number, cy: number, radius: number, deg: number): string {
  const rad = (deg * Math.PI) / 180;
  const x = cx + radius * Math.cos(rad);
  const y = cy + radius * Math.sin(rad);
  return `${x.toFixed(3)} ${y.toFixed(3)}`;
}

/** A closed ring: two circles, the inner one cut out (drawn with the even-odd rule). */
export function fullRingPath(cx: number, cy: number, outer: number, inner: number): string {
  const circle = (r: number) =>
    `M ${String(cx - r)} ${String(cy)} a ${String(r)} ${String(r)} 0 1 0 ${String(2 * r)} 0 a ${String(r)} ${String(r)} 0 1 0 ${String(-2 * r)} 0 Z`;
  return `${circle(outer)} ${circle(inner)}`;
}

/** One segment of a ring between two angles, as an SVG path. */
export function segmentPath(
  cx: number,
  cy: number,
  outer: number,
  inner: number,
  { startDeg, endDeg }: RingSegment,
): string {
  if (endDeg - startDeg >= 360) return fullRingPath(cx, cy, outer, inner);
  const large = endDeg - startDeg > 180 ? 1 : 0;
  return [
    `M ${point(cx, cy, outer, startDeg)}`,
    `A ${String(outer)} ${String(outer)} 0 ${String(large)} 1 ${point(cx, cy, outer, endDeg)}`,
    `L ${point(cx, cy, inner, endDeg)}`,
    `A ${String(inner)} ${String(inner)} 0 ${String(large)} 0 ${point(cx, cy, inner, startDeg)}`,
    "Z",
  ].join(" ");
}

/** The angle of a point seen from the centre, clockwise from the top, in [0, 360). */
export function angleFromTop(dx: number, dy: number): number {
  const deg = (Math.atan2(dx, -dy) * 180) / Math.PI;
  return deg < 0 ? deg + 360 : deg;
}

/**
 * New values of rows `index` and `index + 1` while the handle between them is dragged to
 * `angle` (clockwise from the top): the first row's share runs from its start (the rows before
 * it, without gaps) to the pointer, the second takes the rest of the pair's total, both at
 * least 1. Only these two rows change.
 */
export function dragBoundary(
  percentages: readonly number[],
  index: number,
  angle: number,
): [number, number] {
  const first = percentages[index] ?? 0;
  const second = percentages[index + 1] ?? 0;
  const total = first + second;
  if (total < 2) return [first, second];
  const start = percentages.slice(0, index).reduce((sum, value) => sum + value, 0);
  let share = ((((angle / 360) * 100 - start) % 100) + 100) % 100;
  // Past the start of the row, backwards: the pointer wrapped round; hold the row at its least.
  if (share > total + (100 - total) / 2) share -= 100;
  const s = Math.min(total - 1, Math.max(1, Math.round(share)));
  return [s, total - s];
}
