import { Moon, Sun } from "lucide-react";
import type { ComponentProps } from "react";
import { useTheme } from "./themeContext";
import { toggledTheme } from "./themeRules";

/** Switches between light and dark; shows a moon in dark appearance and a sun otherwise. */
export function ThemeToggleButton(props: ComponentProps<"button">) {
  const { resolvedTheme, setTheme } = useTheme();
  const Icon = resolvedTheme === "dark" ? Moon : Sun;
  return (
    <button
      type="button"
      {...props}
      onClick={() => {
        setTheme(toggledTheme(resolvedTheme));
      }}
    >
      <Icon className="size-5" aria-hidden />
    </button>
  );
}
