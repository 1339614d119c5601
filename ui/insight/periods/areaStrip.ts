// The narrow strip at a row's left edge: red while the activity runs; else its areas' colours.
import type { Area, AreaAssignment } from "../../core/records";

const RUNNING_STRIP = "#ef4444";
const UNKNOWN_AREA = "#9ca3af";

export interface StripBand {
  color: string;
  /** Share of the strip's height, in percent. */
  percent: number;
}

/**
 * The strip's bands from top to bottom: one red band while running; without areas in use
 * nothing; else one band per assignment in order, as tall as its percentage (grey for an area
 * that is not known, nothing for a known area without a colour).
 */
export function stripBands(
  running: boolean,
  usesAreas: boolean,
  assignments: readonly AreaAssignment[],
  areas: readonly Area[],
): StripBand[] {
  if (running) return [{ color: RUNNING_STRIP, percent: 100 }];
  if (!usesAreas) return [];
  return assignments.map((assignment) => {
    const area = areas.find((candidate) => candidate.id === assignment.area_id);
    const color = area ? (area.color ?? "transparent") : UNKNOWN_AREA;
    return { color, percent: assignment.percentage };
  });
}
