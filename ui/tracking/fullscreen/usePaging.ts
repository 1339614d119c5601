import { useEffect, useRef, type RefObject } from "react";
import { TOUCH_HOLD_MS } from "../tiles/useTileDrag";
import {
  WHEEL_SETTLE_MS,
  dragDirection,
  dragOffset,
  pageAfterDrag,
  pageAfterWheel,
  type FullscreenPage,
} from "../rules/paging";

/** How the two pages slide to their place. */
export const SLIDE = "transform 0.3s ease";

/** Presses that begin here never turn the page: they have a drag or a text of their own. */
const OWN_GESTURES =
  'input, textarea, select, [contenteditable="true"], [role="slider"], [data-no-paging]';

interface PagingOptions {
  layerRef: RefObject<HTMLElement | null>;
  trackRef: RefObject<HTMLElement | null>;
  page: FullscreenPage;
  onPage: (page: FullscreenPage) => void;
}

export const pageTransform = (page: FullscreenPage, offset: number) =>
  `translateX(calc(${page === "history" ? "-50%" : "0%"} + ${String(offset)}px))`;

/**
 * Turning fullscreen's page by dragging (mouse or finger: both pages follow a horizontal drag,
 * three times slower beyond either end; a quarter of the window turns the page) and by the
 * wheel (horizontal, or vertical with Shift; the sum counts once the wheel rests).
 */
export function usePaging({ layerRef, trackRef, page, onPage }: PagingOptions): void {
  const latest = useRef({ page, onPage });
  useEffect(() => {
    latest.current = { page, onPage };
  }, [page, onPage]);

  useEffect(() => {
    const layer = layerRef.current;
    if (!layer) return;

    interface Drag {
      pointerId: number;
      mouse: boolean;
      onTile: boolean;
      startX: number;
      startY: number;
      at: number;
      direction: "horizontal" | "vertical" | null;
    }
    let drag: Drag | null = null;

    const move = (offset: number, animate: boolean) => {
      const track = trackRef.current;
      if (!track) return;
      track.style.transition = animate ? SLIDE : "none";
      track.style.transform = pageTransform(latest.current.page, offset);
    };

    const swallowNextClick = () => {
      const swallow = (event: MouseEvent) => {
        event.preventDefault();
        event.stopPropagation();
      };
      document.addEventListener("click", swallow, { capture: true, once: true });
      // A release that produces no click leaves nothing waiting for the next one.
      setTimeout(() => {
        document.removeEventListener("click", swallow, { capture: true });
      }, 0);
    };

    const onPointerMove = (event: PointerEvent) => {
      if (!drag || event.pointerId !== drag.pointerId) return;
      const dx = event.clientX - drag.startX;
      const dy = event.clientY - drag.startY;
      if (drag.direction === null) {
        drag.direction = dragDirection(dx, dy);
        // A finger held on a tile for its long press is moving the tile, not the page.
        const tileHeld = drag.onTile && performance.now() - drag.at >= TOUCH_HOLD_MS;
        if (drag.direction === "vertical" || (drag.direction !== null && tileHeld)) {
          drag = null;
          return;
        }
        if (drag.direction === null) return;
      }
      move(dragOffset(dx, latest.current.page), false);
    };

    const onPointerUp = (event: PointerEvent) => {
      if (!drag || event.pointerId !== drag.pointerId) return;
      const finished = drag;
      drag = null;
      if (finished.direction !== "horizontal") return;
      const dx = event.clientX - finished.startX;
      const { page: current, onPage: turn } = latest.current;
      const next = pageAfterDrag(dx, current, window.innerWidth);
      if (finished.mouse) swallowNextClick();
      // Either way the pages slide: back into place, or on to the other page.
      move(0, true);
      if (next !== current) turn(next);
    };

    const onPointerCancel = (event: PointerEvent) => {
      if (!drag || event.pointerId !== drag.pointerId) return;
      const horizontal = drag.direction === "horizontal";
      drag = null;
      if (horizontal) move(0, true);
    };

    const onPointerDown = (event: PointerEvent) => {
      const mouse = event.pointerType === "mouse";
      if (mouse && event.button !== 0) return;
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(OWN_GESTURES)) return;
      const onTile = target?.closest("[data-tile]") != null;
      // The mouse drags a tile after 5 px: such a press belongs to the tile grid.
      if (onTile && mouse) return;
      drag = {
        pointerId: event.pointerId,
        mouse,
        onTile,
        startX: event.clientX,
        startY: event.clientY,
        at: performance.now(),
        direction: null,
      };
    };

    let wheelSum = 0;
    let wheelTimer: ReturnType<typeof setTimeout> | null = null;
    const onWheel = (event: WheelEvent) => {
      const amount = event.deltaX !== 0 ? event.deltaX : event.shiftKey ? event.deltaY : 0;
      if (amount === 0) return;
      wheelSum += amount;
      if (wheelTimer !== null) clearTimeout(wheelTimer);
      wheelTimer = setTimeout(() => {
        wheelTimer = null;
        const { page: current, onPage: turn } = latest.current;
        const next = pageAfterWheel(wheelSum, current);
        wheelSum = 0;
        if (next !== current) turn(next);
      }, WHEEL_SETTLE_MS);
    };

    layer.addEventListener("pointerdown", onPointerDown);
    layer.addEventListener("wheel", onWheel, { passive: true });
    document.addEventListener("pointermove", onPointerMove);
    document.addEventListener("pointerup", onPointerUp);
    document.addEventListener("pointercancel", onPointerCancel);
    return () => {
      layer.removeEventListener("pointerdown", onPointerDown);
      layer.removeEventListener("wheel", onWheel);
      document.removeEventListener("pointermove", onPointerMove);
      document.removeEventListener("pointerup", onPointerUp);
      document.removeEventListener("pointercancel", onPointerCancel);
      if (wheelTimer !== null) clearTimeout(wheelTimer);
    };
  }, [layerRef, trackRef]);
}
