import {
  useCallback,
  useEffect,
  useMemo,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import { ThemeContext, type ThemeContextValue } from "./themeContext";
import {
  DARK_QUERY,
  THEME_KEY,
  parseTheme,
  resolveTheme,
  type ResolvedTheme,
  type ThemeChoice,
} from "./themeRules";

function darkQuery(): MediaQueryList | null {
  return typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : null;
}

function subscribeToSystem(onChange: () => void): () => void {
  const query = darkQuery();
  query?.addEventListener("change", onChange);
  return () => query?.removeEventListener("change", onChange);
}

const systemIsDark = () => darkQuery()?.matches ?? false;

function readStoredTheme(): ThemeChoice {
  try {
    return parseTheme(localStorage.getItem(THEME_KEY));
  } catch {
    return parseTheme(null);
  }
}

/** Reading a computed style makes the browser apply pending changes now. */
function flushStyles(): string {
  return window.getComputedStyle(document.body).opacity;
}

/** Swaps the root's class and colour scheme with every transition held for that moment. */
function applyTheme(theme: ResolvedTheme): void {
  const hold = document.createElement("style");
  hold.textContent = "*,*::before,*::after{transition:none!important}";
  document.head.appendChild(hold);
  const root = document.documentElement;
  root.classList.remove("light", "dark");
  root.classList.add(theme);
  root.style.colorScheme = theme;
  flushStyles();
  setTimeout(() => {
    hold.remove();
  }, 1);
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setThemeState] = useState<ThemeChoice>(readStoredTheme);
  const systemDark = useSyncExternalStore(subscribeToSystem, systemIsDark);
  const resolvedTheme = resolveTheme(theme, systemDark);

  useEffect(() => {
    applyTheme(resolvedTheme);
  }, [resolvedTheme]);

  // Another window changed the key; an emptied key goes back to the default.
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === THEME_KEY || event.key === null) setThemeState(parseTheme(event.newValue));
    };
    window.addEventListener("storage", onStorage);
    return () => {
      window.removeEventListener("storage", onStorage);
    };
  }, []);

  const setTheme = useCallback((next: ThemeChoice) => {
    try {
      localStorage.setItem(THEME_KEY, next);
    } catch (error) {
      console.error("Failed to store the theme:", error);
    }
    setThemeState(next);
  }, []);

  const value = useMemo<ThemeContextValue>(
    () => ({ theme, resolvedTheme, setTheme }),
    [theme, resolvedTheme, setTheme],
  );
  return <ThemeContext value={value}>{children}</ThemeContext>;
}
