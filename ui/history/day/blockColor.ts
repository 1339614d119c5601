// The background of an entry block: its activity's area colours, softened toward the page.
import { areaColor } from "../../catalogue/areaColor";
import { DEFAULT_COLOR, paletteColor } from "../../catalogue/palette";
import type { Activity, Area } from "../../core/records";

export type Theme = "light" | "dark";

const DARK_BASE = [0x1a, 0x1a, 0x2e] as const;
const UNKNOWN: Record<Theme, string> = { light: "#ffffff", dark: "#1e1e36" };

function channels(hex: string): [number, number, number] | null {
  const match = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(hex.trim());
  const digits = match?.[1];
  if (!digits) return null;
  const full = digits.length === 3 ? digits.replace(/./g, "$&$&") : digits;
  return [0, 2, 4].map((at) => parseInt(full.slice(at, at + 2), 16)) as [number, number, number];
}

const hex2 = (value: number) => value.toString(16).padStart(2, "0");

/**
 * Light theme: 87.5 % of the way to white. Dark theme: 20 % of the colour over 80 % of the
 * base #1a1a2e. Each channel rounded; an unreadable colour counts as the palette's first.
 */
export function softenColor(color: string, theme: Theme): string {
  const rgb = channels(color) ?? channels(DEFAULT_COLOR) ?? [0, 0, 0];
  const mixed = rgb.map((c, i) =>
    Math.round(theme === "light" ? c + (255 - c) * 0.875 : 0.2 * c + 0.8 * (DARK_BASE[i] ?? 0)),
  );
  return `#${mixed.map(hex2).join("")}`;
}

type ColouredActivity = Pick<Activity, "id" | "assignments">;

/**
 * One area gives a plain colour, several a 135° gradient in assignment order; an activity
 * without areas (or with areas switched off) takes its palette colour; an unknown one is plain.
 */
export function blockBackground(
  activity: ColouredActivity | undefined,
  areas: readonly Pick<Area, "id" | "color">[],
  theme: Theme,
  useAreas = true,
): string {
  if (!activity) return UNKNOWN[theme];
  const colours = useAreas
    ? activity.assignments.flatMap((assignment) => {
        const area = areas.find((candidate) => candidate.id === assignment.area_id);
        return area ? [softenColor(areaColor(area), theme)] : [];
      })
    : [];
  if (colours.length === 0) return softenColor(paletteColor(activity.id), theme);
  if (colours.length === 1) return colours[0] ?? UNKNOWN[theme];
  return `linear-gradient(135deg, ${colours.join(", ")})`;
}
