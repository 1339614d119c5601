import type { Area } from "../core/records";

/** The colour of an area without one (the palette's first). */
export const DEFAULT_AREA_COLOR = "#3b82f6";

/** The colour an area is drawn in. */
export function areaColor(area: Pick<Area, "color">): string {
  return area.color ?? DEFAULT_AREA_COLOR;
}
