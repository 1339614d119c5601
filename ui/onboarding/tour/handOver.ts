// How the onboarding tour passes from one screen to the next: each screen's steps learn their
// place in the whole tour from the address.

export type TourScreen = "areas" | "activities" | "track" | "history" | "statistics" | "profile";

const TOUR_PARAM = "onboarding";

const PATHS: Record<TourScreen, string> = {
  areas: "/settings/areas",
  activities: "/settings/activities",
  track: "/track",
  history: "/history",
  statistics: "/statistics",
  profile: "/profile",
};

/** The screens in tour order with their step counts; the profile's step stands apart. */
const SEQUENCE: readonly { screen: TourScreen; steps: number }[] = [
  { screen: "areas", steps: 2 },
  { screen: "activities", steps: 3 },
  { screen: "track", steps: 2 },
  { screen: "history", steps: 2 },
  { screen: "statistics", steps: 1 },
];

const TOTAL_WITH_AREAS = 10;
const TOTAL_WITHOUT_AREAS = 8;

export function tourScreenAt(pathname: string): TourScreen | null {
  const path = pathname.replace(/\/+$/, "") || "/";
  for (const [screen, screenPath] of Object.entries(PATHS))
    if (screenPath === path) return screen as TourScreen;
  return null;
}

export interface TourPosition {
  /** Whether `tour=onboarding` is in the address. */
  onboarding: boolean;
  offset: number;
  /** The total received, or null when none was (or it was not a count). */
  total: number | null;
  startFromEnd: boolean;
}

function count(text: string | null): number | null {
  if (text === null || !/^\d+$/.test(text)) return null;
  return Number(text);
}

export function readTourPosition(search: string): TourPosition {
  const params = new URLSearchParams(search);
  return {
    onboarding: params.get("tour") === TOUR_PARAM,
    offset: count(params.get("offset")) ?? 0,
    total: count(params.get("total")),
    startFromEnd: params.get("startFromEnd") === "1",
  };
}

function address(screen: TourScreen, offset: number, total: number | null, fromEnd = false) {
  const totalText = total === null ? "" : String(total);
  return `${PATHS[screen]}?tour=${TOUR_PARAM}&offset=${offset}&total=${totalText}${fromEnd ? "&startFromEnd=1" : ""}`;
}

/** Where the tour begins: the areas screen with areas in use, the activities screen without. */
export function firstTourAddress(usesAreas: boolean): string {
  return usesAreas
    ? address("areas", 0, TOTAL_WITH_AREAS)
    : address("activities", 0, TOTAL_WITHOUT_AREAS);
}

/** The profile's closing step: it stands outside the count. */
export const PROFILE_TOUR_ADDRESS = `${PATHS.profile}?tour=${TOUR_PARAM}`;

function stepCount(screen: TourScreen): number {
  return SEQUENCE.find((entry) => entry.screen === screen)?.steps ?? 1;
}

/**
 * Where forward from a screen's last step leads, or null for the statistics screen, which
 * completes onboarding first and then opens the profile's step.
 */
export function nextAddress(
  screen: TourScreen,
  offset: number,
  total: number | null,
): string | null {
  const at = SEQUENCE.findIndex((entry) => entry.screen === screen);
  const next = SEQUENCE[at + 1];
  if (at < 0 || !next) return null;
  return address(next.screen, offset + stepCount(screen), total);
}

/**
 * Where Back from a screen's first step leads, at that screen's last step; null when there is
 * no way back (the areas screen, the activities screen without areas, the profile).
 */
export function backAddress(
  screen: TourScreen,
  offset: number,
  total: number | null,
  usesAreas: boolean,
): string | null {
  const at = SEQUENCE.findIndex((entry) => entry.screen === screen);
  const previous = SEQUENCE[at - 1];
  if (at < 0 || !previous) return null;
  if (previous.screen === "areas" && !usesAreas) return null;
  return address(previous.screen, offset - previous.steps, total, true);
}
