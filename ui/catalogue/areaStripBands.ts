// The narrow strip at an activity row's left edge, on the track screen's lists and the period
// pages: red while the activity runs; else its areas' colours.
import type { Area, AreaAssignment } from "../core/records";
import { areaColor, UNKNOWN_AREA_COLOR } from "./areaColor";

export const RUNNING_STRIP_COLOR = "#ef4444";

export interface StripBand {
  color: string;
  /** Height in percent of the row. */
  share: number;
}

/**
 * The strip's bands from top to bottom: red while the activity runs; with areas in use, one
 * area's colour, or one band per assignment as high as its share (grey for an area that is not
 * known); nothing otherwise, nor for a single area that is not known.
 */
export function areaStripBands(
  assignments: readonly AreaAssignment[],
  areasById: ReadonlyMap<number, Area>,
  isRunning: boolean,
  usesAreas: boolean,
): StripBand[] {
  if (isRunning) return [{ color: RUNNING_STRIP_COLOR, share: 100 }];
  if (!usesAreas || assignments.length === 0) return [];
  const [only] = assignments;
  if (assignments.length === 1 && only) {
    const area = areasById.get(only.area_id);
    return area ? [{ color: areaColor(area), share: 100 }] : [];
  }
  return assignments.map((assignment) => {
    const area = areasById.get(assignment.area_id);
    return { color: area ? areaColor(area) : UNKNOWN_AREA_COLOR, share: assignment.percentage };
  });
}
