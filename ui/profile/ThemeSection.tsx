import { Monitor, Moon, Sun, type LucideIcon } from "lucide-react";
import { useTheme } from "../core/frame/theme/themeContext";
import type { ThemeChoice } from "../core/frame/theme/themeRules";
import { cx } from "../core/ui/cx";
import { FOCUS_RING } from "../core/ui/styles";
import { Section } from "./Section";

const CHOICES: readonly { value: ThemeChoice; label: string; icon: LucideIcon }[] = [
  { value: "system", label: "System", icon: Monitor },
  { value: "light", label: "Light", icon: Sun },
  { value: "dark", label: "Dark", icon: Moon },
];

/** The appearance of this device: the system's, or always light or dark. */
export function ThemeSection() {
  const { theme, setTheme } = useTheme();
  return (
    <Section title="Theme" description="Stored on this device only.">
      <div className="flex flex-wrap gap-2">
        {CHOICES.map(({ value, label, icon: Icon }) => {
          const chosen = theme === value;
          return (
            <button
              key={value}
              type="button"
              aria-pressed={chosen}
              onClick={() => {
                setTheme(value);
              }}
              className={cx(
                "inline-flex h-9 items-center gap-2 rounded-md border px-4 text-sm font-medium transition-colors",
                FOCUS_RING,
                chosen
                  ? "border-neutral-900 bg-neutral-900 text-white dark:border-white dark:bg-white dark:text-neutral-900"
                  : "border-field-line bg-page hover:bg-neutral-100 dark:hover:bg-neutral-800",
              )}
            >
              <Icon className="size-4" aria-hidden />
              {label}
            </button>
          );
        })}
      </div>
    </Section>
  );
}
