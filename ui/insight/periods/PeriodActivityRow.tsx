import { Clock } from "lucide-react";
import { memo } from "react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";
import { AreaStrip } from "../../catalogue/AreaStrip";
import type { StripBand } from "../../catalogue/areaStripBands";
import { formatGoal } from "../../core/locale/durations";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";

interface PeriodActivityRowProps {
  id: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  parentName: string | null;
  goal: number | null;
  running: boolean;
  /** The strip's bands, joined into a stable text so that the row can compare it cheaply. */
  strip: string;
  onPress: (id: number) => void;
}

/** "color:share;color:share" → bands. */
function parseStrip(strip: string): StripBand[] {
  if (!strip) return [];
  return strip.split(";").map((band) => {
    const [color = "transparent", share = "0"] = band.split(":");
    return { color, share: Number(share) };
  });
}

export function stripText(bands: readonly StripBand[]): string {
  return bands.map((band) => `${band.color}:${String(band.share)}`).join(";");
}

/** One activity of the period: pressing it starts, switches to or stops it. */
export const PeriodActivityRow = memo(function PeriodActivityRow({
  id,
  name,
  icon,
  iconColor,
  parentName,
  goal,
  running,
  strip,
  onPress,
}: PeriodActivityRowProps) {
  const bands = parseStrip(strip);
  return (
    <li>
      <button
        type="button"
        aria-pressed={running}
        onClick={() => {
          onPress(id);
        }}
        className={cx(
          "relative flex w-full min-w-0 items-center gap-3 overflow-hidden rounded-lg border py-2.5 pr-3 pl-4 text-left transition-colors",
          FOCUS_RING,
          running
            ? "border-red-200 bg-red-50 hover:bg-red-100 dark:border-red-900 dark:bg-red-950/40 dark:hover:bg-red-950/60"
            : "border-line bg-surface hover:bg-neutral-50 dark:hover:bg-neutral-800/60",
        )}
      >
        {bands.length > 0 && <AreaStrip bands={bands} />}
        {running && (
          <span className="relative flex size-2.5 shrink-0">
            <span className="absolute inline-flex size-full animate-ping rounded-full bg-red-400 opacity-75" />
            <span
              className="relative inline-flex size-2.5 rounded-full bg-red-500"
              role="status"
              aria-label="Tracking in progress"
            />
          </span>
        )}
        <span className="flex size-6 shrink-0 items-center justify-center">
          <ActivityIcon icon={icon} color={iconColor} size={20} />
        </span>
        <span className="flex min-w-0 flex-1 flex-col">
          {parentName && (
            <span className={cx("truncate text-xs leading-tight", MUTED_TEXT)}>{parentName}</span>
          )}
          <span className="truncate text-sm font-medium">{name}</span>
        </span>
        {goal !== null && (
          <span className="inline-flex shrink-0 items-center gap-1 rounded-full bg-neutral-100 px-2 py-0.5 text-xs font-medium tabular-nums text-neutral-700 dark:bg-neutral-800 dark:text-neutral-300">
            <Clock className="size-3" aria-hidden />
            {formatGoal(goal)}
          </span>
        )}
      </button>
    </li>
  );
});
