import { memo } from "react";
import { ActivityIcon } from "../catalogue/ActivityIcon";
import { cx } from "../core/ui/cx";
import { paintBackground, type Paint } from "./paint";

interface PaintDotProps {
  paint: Paint;
  className?: string;
}

/** A round swatch in a row's colour or gradient. */
function PaintDot({ paint, className }: PaintDotProps) {
  return (
    <span
      aria-hidden
      className={cx("inline-block size-3 shrink-0 rounded-full", className)}
      style={{ background: paintBackground(paint) }}
    />
  );
}

interface ItemIconProps {
  icon: string | null | undefined;
  iconColor: string | null | undefined;
  paint: Paint;
  size?: number;
}

/** An activity's icon in its colour; an item without one (or an area) gets a dot. */
export const ItemIcon = memo(function ItemIcon({
  icon,
  iconColor,
  paint,
  size = 18,
}: ItemIconProps) {
  if (!icon) {
    return (
      <span className="inline-flex shrink-0 items-center justify-center" style={{ width: size }}>
        <PaintDot paint={paint} />
      </span>
    );
  }
  return <ActivityIcon icon={icon} color={iconColor} size={size} />;
});
