// The statistics screen's choices that outlive a reload: the list's flat/tree mode and whether
// it groups by activity or by area.
import type { StatisticsGroupBy } from "../../core/records";

export type ListViewMode = "flat" | "tree";

const LIST_VIEW_MODE_KEY = "statistics-activity-view-mode";
const GROUP_BY_KEY = "statistics-group-by";

function read<T extends string>(key: string, values: readonly T[], fallback: T): T {
  try {
    const stored = localStorage.getItem(key);
    return values.find((value) => value === stored) ?? fallback;
  } catch {
    return fallback;
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    console.error("Failed to store a statistics preference:", error);
  }
}

export const readListViewMode = () =>
  read<ListViewMode>(LIST_VIEW_MODE_KEY, ["flat", "tree"], "flat");
export const writeListViewMode = (mode: ListViewMode) => {
  write(LIST_VIEW_MODE_KEY, mode);
};

export const readGroupBy = () =>
  read<StatisticsGroupBy>(GROUP_BY_KEY, ["activity", "area"], "activity");
export const writeGroupBy = (groupBy: StatisticsGroupBy) => {
  write(GROUP_BY_KEY, groupBy);
};
