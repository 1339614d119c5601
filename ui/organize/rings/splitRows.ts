import { areaColor, UNKNOWN_AREA_COLOR } from "../../catalogue/areaColor";
import type { Area, AreaAssignment } from "../../core/records";

/** A share of the split as a ring draws it. */
export interface RingRow {
  areaId: number;
  name: string;
  color: string;
  percentage: number;
}

/** The rows a ring draws: those above 0 %, named and coloured by their area. */
export function ringRows(
  assignments: readonly Pick<AreaAssignment, "area_id" | "percentage">[],
  areas: readonly Area[],
): RingRow[] {
  return assignments
    .filter((row) => row.percentage > 0)
    .map((row) => {
      const area = areas.find((candidate) => candidate.id === row.area_id);
      return {
        areaId: row.area_id,
        name: area?.name ?? "Unknown area",
        color: area ? areaColor(area) : UNKNOWN_AREA_COLOR,
        percentage: row.percentage,
      };
    });
}

/** "<area name>: <percentage>%", the line a ring's tip shows per row. */
export function ringRowText(row: RingRow): string {
  return `${row.name}: ${row.percentage}%`;
}
