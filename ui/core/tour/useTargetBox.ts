import { useLayoutEffect, useState } from "react";
import type { Box, Viewport } from "./cardPlacement";
import { boxOf, findTarget, viewportSize } from "./targetLookup";

export interface Measured {
  /** The shown part of the target, or null when the step behaves as if it had none. */
  box: Box | null;
  viewport: Viewport;
  /** The box of the element the tour is drawn into, when that is not the page. */
  frame: Box | null;
}

const sameBox = (a: Box | null, b: Box | null) =>
  a === b ||
  (a !== null &&
    b !== null &&
    a.top === b.top &&
    a.left === b.left &&
    a.width === b.width &&
    a.height === b.height);

/**
 * Where the step's target stands in the window, measured again whenever the page changes, the
 * target or the frame changes size, anything scrolls or the window is resized: at most once
 * per frame. `frameElement` is what the tour is drawn into, when not the page.
 */
export function useTargetBox(
  selector: string | undefined,
  frameElement: HTMLElement | null = null,
): Measured {
  const [measured, setMeasured] = useState<Measured>(() => ({
    box: null,
    viewport: viewportSize(),
    frame: null,
  }));

  useLayoutEffect(() => {
    let frame = 0;
    let watched: Element | null = null;
    const resizes = new ResizeObserver(() => {
      schedule();
    });

    function measure() {
      frame = 0;
      const element = selector ? document.querySelector(selector) : null;
      if (element !== watched) {
        if (watched) resizes.unobserve(watched);
        watched = element;
        if (element) resizes.observe(element);
      }
      const box = selector ? (findTarget(selector)?.box ?? null) : null;
      const viewport = viewportSize();
      const frameBox = frameElement ? boxOf(frameElement.getBoundingClientRect()) : null;
      setMeasured((previous) =>
        sameBox(previous.box, box) &&
        sameBox(previous.frame, frameBox) &&
        previous.viewport.width === viewport.width &&
        previous.viewport.height === viewport.height
          ? previous
          : { box, viewport, frame: frameBox },
      );
    }
    function schedule() {
      if (frame === 0) frame = requestAnimationFrame(measure);
    }

    if (frameElement) resizes.observe(frameElement);
    measure();
    const mutations = new MutationObserver(schedule);
    mutations.observe(document.body, {
      childList: true,
      subtree: true,
      attributes: true,
      characterData: true,
    });
    window.addEventListener("scroll", schedule, true);
    window.addEventListener("resize", schedule);
    return () => {
      cancelAnimationFrame(frame);
      mutations.disconnect();
      resizes.disconnect();
      window.removeEventListener("scroll", schedule, true);
      window.removeEventListener("resize", schedule);
    };
  }, [selector, frameElement]);

  return measured;
}
