// The guided tour finds the elements it lights up by `data-tour="<anchor>"`, never by imports:
// a screen spreads `tourAnchor("...")` onto the element, the tour asks `tourSelector("...")`.

type NamedAnchor =
  // Areas screen
  | "add-area-button"
  | "area-card"
  | "area-actions"
  // Activities screen
  | "add-activity-button"
  | "activity-item"
  | "activity-menu"
  | "activity-tree"
  // Track screen and its tiles (other tiles: `activityTileAnchor(id)`)
  | "view-selector"
  | "activity-tile"
  // History
  | "timeline-area"
  | "date-navigation"
  // Statistics
  | "stats-chart"
  // Profile
  | "clear-data"
  // Activity editor
  | "icon-name-section"
  | "parent-activity-section"
  | "area-assignments-section"
  | "time-goal-section"
  | "goal-type"
  | "goal-period"
  | "goal-duration"
  | "form-actions";

export type TourAnchor = NamedAnchor | `activity-tile-${number}`;

/** Props that mark an element as the tour's anchor `name`. */
export function tourAnchor(name: TourAnchor): { "data-tour": TourAnchor } {
  return { "data-tour": name };
}

/** Every tile but the first drawn carries its activity's id. */
export function activityTileAnchor(activityId: number): TourAnchor {
  return `activity-tile-${activityId}`;
}

/** The selector the tour uses to find anchor `name`. */
export function tourSelector(name: TourAnchor): string {
  return `[data-tour="${name}"]`;
}
