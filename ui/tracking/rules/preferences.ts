// The track screen's choices kept on this computer. Values that cannot be read fall back to
// their defaults; a storage that refuses writes only loses the choice.

const VIEW_MODES = ["tiles", "tree", "areas", "alphabetical"] as const;
export type ViewMode = (typeof VIEW_MODES)[number];

export const TIME_PERIODS = ["day", "week", "month", "year"] as const;
export type TimePeriod = (typeof TIME_PERIODS)[number];

export const VIEW_MODE_KEY = "activities-view-mode";
export const TIME_PERIOD_KEY = "activities-time-period";
export const COLLAPSED_NODES_KEY = "activities-tree-collapsed-nodes";
export const SCROLL_POSITIONS_KEY = "activities-view-scroll-positions";

export type ScrollPositions = Record<ViewMode, number>;

const isOneOf = <T extends string>(values: readonly T[], value: unknown): value is T =>
  typeof value === "string" && (values as readonly string[]).includes(value);

/** The view to show: "areas" only for a user who uses areas, "tiles" for anything unknown. */
export function shownViewMode(stored: string | null, usesAreas: boolean): ViewMode {
  if (!isOneOf(VIEW_MODES, stored)) return "tiles";
  if (stored === "areas" && !usesAreas) return "tiles";
  return stored;
}

export function shownTimePeriod(stored: string | null): TimePeriod {
  return isOneOf(TIME_PERIODS, stored) ? stored : "day";
}

function parseJson(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

/** The ids of tree nodes whose children are hidden. */
export function parseCollapsedNodes(stored: string | null): number[] {
  const value = parseJson(stored);
  if (!Array.isArray(value)) return [];
  return value.filter((id): id is number => typeof id === "number" && Number.isFinite(id));
}

export function parseScrollPositions(stored: string | null): ScrollPositions {
  const value = parseJson(stored);
  const record =
    typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  const offset = (view: ViewMode) => {
    const at = record[view];
    return typeof at === "number" && Number.isFinite(at) && at > 0 ? at : 0;
  };
  return {
    tiles: offset("tiles"),
    tree: offset("tree"),
    areas: offset("areas"),
    alphabetical: offset("alphabetical"),
  };
}

export function readPreference(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writePreference(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // A full or refused storage loses the choice; the screen goes on with it in memory.
  }
}
