import { useEffect } from "react";

/** The flash: a blue outline twice over 1.6 s. */
const FLASH: Keyframe[] = [
  { outline: "3px solid rgb(59 130 246 / 0)", outlineOffset: "2px" },
  { outline: "3px solid rgb(59 130 246 / 1)", outlineOffset: "2px" },
  { outline: "3px solid rgb(59 130 246 / 0)", outlineOffset: "2px" },
  { outline: "3px solid rgb(59 130 246 / 1)", outlineOffset: "2px" },
  { outline: "3px solid rgb(59 130 246 / 0)", outlineOffset: "2px" },
];
const FLASH_MS = 1600;
/** Waiting for the scroll to end, at most this long. */
const SCROLL_WAIT_MS = 800;
/** Where the end of a scroll cannot be heard. */
const SCROLL_GUESS_MS = 700;

/**
 * Brings the entry with `entryId` to the middle of the screen once the day is shown, then
 * flashes it. A block that is not there is skipped. `onDone` hears that it is over either way.
 */
export function useHighlight(entryId: number | null, ready: boolean, onDone: () => void): void {
  useEffect(() => {
    if (entryId === null || !ready) return;
    const block = document.querySelector<HTMLElement>(`[data-entry-id="${String(entryId)}"]`);
    if (!block) {
      onDone();
      return;
    }
    let finished = false;
    const timers: ReturnType<typeof setTimeout>[] = [];
    const flash = () => {
      if (finished) return;
      finished = true;
      window.removeEventListener("scrollend", flash, true);
      block.animate(FLASH, { duration: FLASH_MS, easing: "ease-in-out" });
      timers.push(setTimeout(onDone, FLASH_MS));
    };
    block.scrollIntoView({ behavior: "smooth", block: "center" });
    if ("onscrollend" in window) {
      window.addEventListener("scrollend", flash, true);
      timers.push(setTimeout(flash, SCROLL_WAIT_MS));
    } else {
      timers.push(setTimeout(flash, SCROLL_GUESS_MS));
    }
    return () => {
      finished = true;
      window.removeEventListener("scrollend", flash, true);
      for (const timer of timers) clearTimeout(timer);
    };
  }, [entryId, ready, onDone]);
}
