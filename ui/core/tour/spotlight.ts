// Which element a step lights up, and the lit window around it.
import type { Box, Viewport } from "./cardPlacement";

/** The lit window reaches this far beyond the target on each side. */
const SPOTLIGHT_PADDING = 8;
export const SPOTLIGHT_RADIUS = 12;
/** Overlaps this small do not count: a target scrolled just out still touches its box. */
const TOLERANCE = 1;

/**
 * The part of `target` that its scrolling box shows, or null when none does. Only the vertical
 * direction counts: the tour's scrolling is vertical.
 */
export function visiblePart(target: Box, scroller: Box): Box | null {
  const top = Math.max(target.top, scroller.top);
  const bottom = Math.min(target.top + target.height, scroller.top + scroller.height);
  if (bottom - top <= TOLERANCE) return null;
  return { top, left: target.left, width: target.width, height: bottom - top };
}

/** The lit window around a target's box. */
export function spotlightHole(target: Box): Box {
  return {
    top: target.top - SPOTLIGHT_PADDING,
    left: target.left - SPOTLIGHT_PADDING,
    width: target.width + 2 * SPOTLIGHT_PADDING,
    height: target.height + 2 * SPOTLIGHT_PADDING,
  };
}

/** How a step brings its target into view: in the middle, or from the top when it is tall. */
export function scrollAlignment(target: Box, viewport: Viewport): "start" | "center" {
  return target.height > viewport.height / 2 ? "start" : "center";
}

/** The scroll position that puts a dialog step's target 16 px below its scroller's top. */
const DIALOG_SCROLL_MARGIN = 16;
export function dialogScrollTop(target: Box, scroller: Box, scrollerScrollTop: number): number {
  return Math.max(0, scrollerScrollTop + target.top - scroller.top - DIALOG_SCROLL_MARGIN);
}
