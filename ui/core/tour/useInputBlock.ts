import { useEffect, type RefObject } from "react";

// Every way a pointer can press or click; the wheel and the keyboard still scroll the page.
const PRESSES = [
  "pointerdown",
  "pointerup",
  "mousedown",
  "mouseup",
  "click",
  "dblclick",
  "auxclick",
  "contextmenu",
  "touchstart",
  "touchend",
] as const;

/**
 * While a step shows, presses and clicks outside the card are stopped before anything on the
 * page hears them: the listeners sit on the window in the capture phase, ahead of every other.
 */
export function useInputBlock(card: RefObject<HTMLElement | null>, active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const stop = (event: Event) => {
      if (event.target instanceof Node && card.current?.contains(event.target)) return;
      event.stopImmediatePropagation();
      if (event.cancelable) event.preventDefault();
    };
    for (const type of PRESSES)
      window.addEventListener(type, stop, { capture: true, passive: false });
    return () => {
      for (const type of PRESSES) window.removeEventListener(type, stop, { capture: true });
    };
  }, [card, active]);
}

/** Tab and Shift+Tab go round the card's buttons instead of into the page behind it. */
export function useFocusKeeper(card: RefObject<HTMLElement | null>, active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const keep = (event: KeyboardEvent) => {
      const root = card.current;
      if (event.key !== "Tab" || !root) return;
      const stops = [...root.querySelectorAll<HTMLElement>("button:not([disabled])")];
      const first = stops[0];
      const last = stops.at(-1);
      if (!first || !last) return;
      const at = document.activeElement;
      const inside = at instanceof Node && root.contains(at);
      if (event.shiftKey && (!inside || at === first)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (!inside || at === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    window.addEventListener("keydown", keep, true);
    return () => {
      window.removeEventListener("keydown", keep, true);
    };
  }, [card, active]);
}
