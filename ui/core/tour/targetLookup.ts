// Finding a step's target in the page as it stands.
import type { Box, Viewport } from "./cardPlacement";
import { visiblePart } from "./spotlight";

const SCROLLING = new Set(["auto", "scroll", "overlay"]);

export function viewportSize(): Viewport {
  return { width: window.innerWidth, height: window.innerHeight };
}

function boxOf(rect: DOMRect): Box {
  return { top: rect.top, left: rect.left, width: rect.width, height: rect.height };
}

/** The nearest ancestor that scrolls vertically; null means the window does. */
export function scrollingAncestor(element: Element): HTMLElement | null {
  for (let at = element.parentElement; at; at = at.parentElement) {
    if (at === document.body || at === document.documentElement) return null;
    if (SCROLLING.has(getComputedStyle(at).overflowY)) return at;
  }
  return null;
}

function scrollerBox(scroller: HTMLElement | null): Box {
  if (scroller) return boxOf(scroller.getBoundingClientRect());
  const { width, height } = viewportSize();
  return { top: 0, left: 0, width, height };
}

export interface FoundTarget {
  element: Element;
  /** The part its scroller shows, in window coordinates. */
  box: Box;
}

/** The first element matching `selector`, when its scroller shows some of it. */
export function findTarget(selector: string): FoundTarget | null {
  const element = document.querySelector(selector);
  if (!element) return null;
  const box = visiblePart(
    boxOf(element.getBoundingClientRect()),
    scrollerBox(scrollingAncestor(element)),
  );
  return box ? { element, box } : null;
}

/** The box a layer drawn into `container` is clipped to: the first ancestor that has a box. */
export function drawingFrame(container: HTMLElement): HTMLElement | null {
  for (let at: HTMLElement | null = container; at; at = at.parentElement) {
    if (at === document.body) return null;
    if (getComputedStyle(at).display !== "contents") return at;
  }
  return null;
}

export { boxOf, scrollerBox };
