import { Clock } from "lucide-react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";

/** Icons without a colour of their own: dark grey, lighter on dark blocks so they still show. */
const NO_COLOUR = { light: "#374151", dark: "#d4d4d4" };

/** An entry's picture on the timeline: its activity's icon, or a clock when it has none. */
export function EntryIcon({
  icon,
  color,
  theme,
  size = 20,
}: {
  icon: string | null;
  color: string | null;
  theme: "light" | "dark";
  size?: number;
}) {
  if (icon === null || icon === "") {
    return (
      <Clock className="shrink-0 text-neutral-500 dark:text-neutral-400" size={size} aria-hidden />
    );
  }
  return <ActivityIcon icon={icon} color={color || NO_COLOUR[theme]} size={size} />;
}
