// The fixed colour palette for activity icons and areas. The order matters: stored colours are
// plain values, but screens that colour by index (an activity id, an area's position) rely on it.

export const PALETTE = [
  "#3b82f6",
  "#0ea5e9",
  "#06b6d4",
  "#6366f1",
  "#1e40af",
  "#0284c7",
  "#ef4444",
  "#f87171",
  "#dc2626",
  "#ec4899",
  "#f43f5e",
  "#db2777",
  "#10b981",
  "#22c55e",
  "#059669",
  "#84cc16",
  "#65a30d",
  "#14b8a6",
  "#f59e0b",
  "#f97316",
  "#fb923c",
  "#eab308",
  "#fbbf24",
  "#ea580c",
  "#8b5cf6",
  "#a855f7",
  "#7c3aed",
  "#9333ea",
  "#c026d3",
  "#a21caf",
] as const;

/** The colour of new icons and new areas. */
export const DEFAULT_COLOR = PALETTE[0];

/** Palette colour for any integer index, wrapping around (negative indices too). */
export function paletteColor(index: number): string {
  const n = PALETTE.length;
  return PALETTE[((Math.trunc(index) % n) + n) % n] ?? DEFAULT_COLOR;
}
