import type { Area } from "../core/records";
import { DEFAULT_COLOR } from "./palette";

/** An area without a colour is drawn in the palette's first. */
export function areaColor(area: Pick<Area, "color">): string {
  return area.color ?? DEFAULT_COLOR;
}
