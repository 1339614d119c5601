/**
 * Puts the stored appearance on the root element before the first paint, so the page never
 * flashes in the wrong one. The build writes this function into the page head as it stands, so
 * it must not use anything from outside its own body.
 */
export function prePaintTheme(): void {
  try {
    const stored = window.localStorage.getItem("theme");
    const dark =
      stored === "dark" ||
      (stored !== "light" && window.matchMedia("(prefers-color-scheme: dark)").matches);
    const theme = dark ? "dark" : "light";
    const root = document.documentElement;
    root.classList.remove("light", "dark");
    root.classList.add(theme);
    root.style.colorScheme = theme;
  } catch {
    // Storage or the media query unavailable: the style sheet's default appearance stays.
  }
}
