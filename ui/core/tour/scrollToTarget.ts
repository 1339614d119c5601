import { boxOf, scrollerBox, scrollingAncestor, viewportSize } from "./targetLookup";
import { dialogScrollTop, scrollAlignment } from "./spotlight";

/** A dialog's own opening animation settles first. */
const DIALOG_SCROLL_DELAY_MS = 350;

function motion(): ScrollBehavior {
  const reduced =
    document.documentElement.classList.contains("reduced-animations") ||
    window.matchMedia("(prefers-reduced-motion: reduce)").matches;
  return reduced ? "auto" : "smooth";
}

/** Brings a new step's target into view; what it returns cancels a scroll still to come. */
export function scrollToTarget(selector: string, inDialog: boolean): () => void {
  if (!inDialog) {
    const element = document.querySelector(selector);
    if (element)
      element.scrollIntoView({
        behavior: motion(),
        block: scrollAlignment(boxOf(element.getBoundingClientRect()), viewportSize()),
      });
    return () => undefined;
  }
  const timer = setTimeout(() => {
    const element = document.querySelector(selector);
    if (!element) return;
    const ancestor = scrollingAncestor(element);
    const scroller = ancestor ?? document.scrollingElement;
    if (!scroller) return;
    scroller.scrollTo({
      top: dialogScrollTop(
        boxOf(element.getBoundingClientRect()),
        scrollerBox(ancestor),
        scroller.scrollTop,
      ),
      behavior: motion(),
    });
  }, DIALOG_SCROLL_DELAY_MS);
  return () => {
    clearTimeout(timer);
  };
}
