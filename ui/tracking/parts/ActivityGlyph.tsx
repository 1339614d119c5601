import { memo } from "react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";

interface ActivityGlyphProps {
  icon: string | null;
  color: string | null;
  size: number;
}

/** The activity's picture, or a neutral disc for one without. It never ticks with the clock. */
export const ActivityGlyph = memo(function ActivityGlyph({
  icon,
  color,
  size,
}: ActivityGlyphProps) {
  if (icon === null || icon === "") {
    const disc = Math.round(size * 0.7);
    return (
      <span
        className="inline-flex shrink-0 items-center justify-center"
        style={{ width: size, height: size }}
        aria-hidden
      >
        <span
          className="rounded-full bg-neutral-300 dark:bg-neutral-600"
          style={{ width: disc, height: disc }}
        />
      </span>
    );
  }
  return <ActivityIcon icon={icon} color={color} size={size} />;
});
