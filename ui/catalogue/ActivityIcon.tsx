import { createElement, useState, type CSSProperties } from "react";
import { countryFlagCode, flagImageUrl } from "./flags.ts";
import { useIconGlyph } from "./iconGlyphStore.ts";
import { iconKeyOf } from "./iconKeys.ts";

interface ActivityIconProps {
  /** The activity's icon value: "icon:<key>", an emoji, or any text. */
  icon: string | null | undefined;
  /** The glyph's colour; the surrounding text colour when absent. */
  color?: string | null | undefined;
  /** Edge of the square the picture fills, in pixels. */
  size?: number;
  className?: string;
}

/**
 * An activity's picture: the glyph of an icon key in its colour, the flag picture of a country
 * flag, or else the value as text (an emoji, or an "icon:" value whose key is unknown). Draws
 * nothing for an empty value; each screen shows its own placeholder then.
 */
export function ActivityIcon({ icon, color, size = 20, className }: ActivityIconProps) {
  const key = iconKeyOf(icon);
  const Glyph = useIconGlyph(key);
  const flag = key === null ? countryFlagCode(icon) : null;
  const [brokenFlag, setBrokenFlag] = useState<string | null>(null);
  if (icon == null || icon === "") return null;

  const box: CSSProperties = { width: size, height: size };
  const boxClass = `inline-flex shrink-0 items-center justify-center ${className ?? ""}`;
  if (key !== null) {
    return (
      <span className={boxClass} style={box} aria-hidden data-icon={key}>
        {/* The glyph comes from a fixed table, not made here: no state is lost. */}
        {Glyph && createElement(Glyph, { size, color: color ?? "currentColor" })}
      </span>
    );
  }
  if (flag !== null && brokenFlag !== icon) {
    return (
      <span className={boxClass} style={box}>
        <img
          src={flagImageUrl(flag)}
          alt={icon}
          width={size}
          height={Math.round((size * 3) / 4)}
          className="rounded-[2px] object-cover shadow-[0_0_0_0.5px_rgb(0_0_0/0.2)]"
          draggable={false}
          onError={() => {
            // No picture for this country: the flag emoji itself still says it.
            setBrokenFlag(icon);
          }}
        />
      </span>
    );
  }
  return (
    <span
      className={`${boxClass} overflow-hidden leading-none whitespace-nowrap`}
      style={{ ...box, fontSize: Math.round(size * 0.85) }}
    >
      {icon}
    </span>
  );
}
