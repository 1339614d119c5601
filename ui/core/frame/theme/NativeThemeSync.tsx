import { useEffect } from "react";
import { isDesktopShell, shellWindow } from "../../shell";
import { useTheme } from "./themeContext";

/** Keeps the native window's title bar in the page's appearance. */
export function NativeThemeSync() {
  const { resolvedTheme } = useTheme();
  useEffect(() => {
    if (!isDesktopShell()) return;
    shellWindow.setTheme(resolvedTheme).catch((error: unknown) => {
      console.error("Failed to set the window theme:", error);
    });
  }, [resolvedTheme]);
  return null;
}
