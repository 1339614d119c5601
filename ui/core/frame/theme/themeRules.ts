export type ThemeChoice = "light" | "dark" | "system";
export type ResolvedTheme = "light" | "dark";

export const THEME_KEY = "theme";
const DEFAULT_THEME: ThemeChoice = "system";
export const DARK_QUERY = "(prefers-color-scheme: dark)";

/** A stored text as a theme choice; anything unknown (or nothing) is the default. */
export function parseTheme(value: string | null): ThemeChoice {
  return value === "light" || value === "dark" || value === "system" ? value : DEFAULT_THEME;
}

export function resolveTheme(choice: ThemeChoice, systemDark: boolean): ResolvedTheme {
  if (choice === "system") return systemDark ? "dark" : "light";
  return choice;
}

/** The theme buttons toggle on what is shown: dark goes to light, anything else to dark. */
export function toggledTheme(resolved: ResolvedTheme): ThemeChoice {
  return resolved === "dark" ? "light" : "dark";
}
