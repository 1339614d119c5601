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
