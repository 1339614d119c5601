import type { Area } from "../core/records";
import { DEFAULT_COLOR } from "./palette";

/** An area the catalogue does not hold (not loaded, or gone), in the interface's neutral grey. */
export const UNKNOWN_AREA_COLOR = "#a3a3a3";

/** An area without a colour is drawn in the palette's first. */
export function areaColor(area: Pick<Area, "color">): string {
  return area.color ?? DEFAULT_COLOR;
}
