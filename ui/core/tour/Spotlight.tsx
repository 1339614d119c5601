import type { Box } from "./cardPlacement";
import { SPOTLIGHT_RADIUS, spotlightHole } from "./spotlight";

const DIM = "rgb(0 0 0 / 0.25)";

/**
 * Dims the page but for a window around the target, which gets a glowing ring; without a
 * target the whole page is dimmed alike. The dimmed layer is the frame's own: it also takes
 * the pointer, so nothing behind reacts to hovering.
 */
export function Spotlight({ target }: { target: Box | null }) {
  if (!target) return <div aria-hidden className="fixed inset-0" style={{ background: DIM }} />;
  const hole = spotlightHole(target);
  return (
    <div
      aria-hidden
      data-tour-spotlight
      // No easing: the window must stay on its target while the page scrolls under it.
      className="fixed"
      style={{
        top: hole.top,
        left: hole.left,
        width: hole.width,
        height: hole.height,
        borderRadius: SPOTLIGHT_RADIUS,
        boxShadow: `0 0 0 100vmax ${DIM}, 0 0 0 2px var(--hl-focus), 0 0 18px 4px color-mix(in oklab, var(--hl-focus) 55%, transparent)`,
      }}
    />
  );
}
