// Paging between the two pages of fullscreen by dragging and by the wheel.

export type FullscreenPage = "activities" | "history";

/** The pointer must move this far before the drag's direction is decided. */
const DIRECTION_THRESHOLD_PX = 10;
/** Beyond either end the pages follow the pointer this many times slower. */
const EDGE_RESISTANCE = 3;
/** The share of the window width a drag must cover to turn the page. */
const TURN_SHARE = 0.25;
const WHEEL_THRESHOLD = 80;
export const WHEEL_SETTLE_MS = 150;

/** The drag's direction once decided, or null while the pointer has moved 10 px or less. */
export function dragDirection(dx: number, dy: number): "horizontal" | "vertical" | null {
  if (Math.hypot(dx, dy) <= DIRECTION_THRESHOLD_PX) return null;
  return Math.abs(dx) > Math.abs(dy) ? "horizontal" : "vertical";
}

/** How far the pages move with a horizontal drag of `dx` pixels. */
export function dragOffset(dx: number, page: FullscreenPage): number {
  const beyondEnd = (page === "activities" && dx > 0) || (page === "history" && dx < 0);
  return beyondEnd ? dx / EDGE_RESISTANCE : dx;
}

/** The page shown after a horizontal drag of `dx` pixels is released. */
export function pageAfterDrag(dx: number, page: FullscreenPage, width: number): FullscreenPage {
  const far = Math.abs(dx) > width * TURN_SHARE;
  if (far && page === "activities" && dx < 0) return "history";
  if (far && page === "history" && dx > 0) return "activities";
  return page;
}

/** The page shown once the wheel has rested, from the sum of its horizontal movement. */
export function pageAfterWheel(sum: number, page: FullscreenPage): FullscreenPage {
  if (sum > WHEEL_THRESHOLD && page === "activities") return "history";
  if (sum < -WHEEL_THRESHOLD && page === "history") return "activities";
  return page;
}
