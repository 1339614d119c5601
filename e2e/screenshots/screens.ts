// What the screenshot runs capture: the first screens a new user meets, in both themes and at
// a small and a large window size, with the system language reported as "C" (LANG=C.UTF-8).

export const THEMES = ["light", "dark"] as const;
export const SIZES = [
  { width: 1024, height: 700 },
  { width: 1600, height: 1000 },
] as const;

/** The computer's zone and the profile's: they differ, so the time-zone banner shows. */
export const COMPUTER_ZONE = "America/New_York";
export const PROFILE_ZONE = "Europe/Berlin";

export const OUT_DIR = process.env.HOURLOOM_SHOTS_DIR ?? "/tmp/hourloom-screenshots";

/**
 * The body of an async function that returns once the page is at rest: nothing is still moving
 * in (a transition that a newer one replaces ends cancelled: settled is enough) and the frame
 * after is drawn. With `settleScroll`, first until the page has stopped scrolling: a tour step
 * scrolls its target into view smoothly, a moment after it shows.
 */
export function atRestScript({ settleScroll = false }: { settleScroll?: boolean } = {}): string {
  const scrolling = `const start = performance.now();
    let last = start;
    const scrolled = () => { last = performance.now(); };
    addEventListener("scroll", scrolled, true);
    while (performance.now() - start < 1200 || performance.now() - last < 500)
      await new Promise((later) => setTimeout(later, 50));
    removeEventListener("scroll", scrolled, true);`;
  return `${settleScroll ? scrolling : ""}
    await Promise.allSettled(document.getAnimations()
      .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
      .map((animation) => animation.finished));
    await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));`;
}

export function shotName(
  where: string,
  theme: string,
  size: { width: number; height: number },
  screen: string,
): string {
  return `${where}-${theme}-${String(size.width)}x${String(size.height)}-${screen}.png`;
}

/** The statistics and period views' states each screenshot run takes, by the name's last part. */
export const INSIGHT_SCREENS = [
  "statistics-ring",
  "statistics-tree",
  "statistics-history",
  "statistics-area",
  "statistics-empty",
  "statistics-custom",
  "daily",
  "weekly",
  "monthly",
] as const;

/** The welcome screen's address, and where its Continue leads with the areas on. */
export const ONBOARDING_START = "/settings/areas?tour=onboarding&offset=0&total=10";

/**
 * The onboarding tour's steps in the order a new user meets them, each with the button that
 * moves on, and the picture it gives (the name's last part).
 */
export const ONBOARDING_TOUR_SHOTS = [
  { shot: "tour-area-card", title: "Area Card", forward: "Next" },
  { shot: "tour-add-area", title: "Add More Areas", forward: "Continue to Activities" },
  { shot: "tour-activities", title: "What are Activities?", forward: "Next" },
  { shot: "tour-activity-list", title: "Activity List", forward: "Next" },
  { shot: "tour-add-activity", title: "Create Activities", forward: "Continue" },
  { shot: "tour-track", title: "Track Your Time", forward: "Next" },
  { shot: "tour-track-switch", title: "Switch Activities", forward: "Continue" },
  { shot: "tour-history", title: "Your History", forward: "Next" },
  { shot: "tour-history-navigation", title: "Navigate History", forward: "Continue" },
  { shot: "tour-statistics", title: "You're All Set!", forward: "Go to Profile" },
  { shot: "tour-profile", title: "Clear All Data", forward: "Got it!" },
] as const;

/** The activity-form tour's titles, one picture each (its last step is never finished there). */
export const FORM_TOUR_TITLES = [
  "Icon & Name",
  "Parent Activity",
  "Area Assignments",
  "Time Goals",
  "Minimum Goal",
  "Maximum Goal",
  "Exact Goal",
  "Period Strategy",
  "Target Duration",
] as const;
