import { createContext, useContext } from "react";
import type { ResolvedTheme, ThemeChoice } from "./themeRules";

export interface ThemeContextValue {
  /** The stored choice. */
  theme: ThemeChoice;
  /** What is shown: for "system", the system's present appearance. */
  resolvedTheme: ResolvedTheme;
  setTheme: (theme: ThemeChoice) => void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);

export function useTheme(): ThemeContextValue {
  const value = useContext(ThemeContext);
  if (!value) throw new Error("useTheme must be used within a ThemeProvider");
  return value;
}
