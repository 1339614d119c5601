import { X } from "lucide-react";
import { memo } from "react";
import { formatHoursMinutes } from "../../core/locale/durations";
import { cx } from "../../core/ui/cx";

interface GapItemProps {
  /** Untracked milliseconds. */
  length: number;
  height: number;
  /** Dragged shut: about to close. */
  closing: boolean;
}

/** Untracked time between two entries. */
export const GapItem = memo(function GapItem({ length, height, closing }: GapItemProps) {
  return (
    <div
      style={{ height }}
      className={cx(
        "mx-4 flex items-center justify-center gap-2 border-x-2 border-dashed text-xs",
        closing
          ? "hl-gap-closing rounded-md border-red-400 bg-red-50 text-red-700 dark:border-red-500/70 dark:bg-red-950/40 dark:text-red-300"
          : "border-neutral-200 text-muted dark:border-neutral-800",
      )}
    >
      {closing && <X className="size-3.5" aria-hidden />}
      <span>No Time Tracked</span>
      <span aria-hidden>·</span>
      <span className="font-medium tabular-nums">{formatHoursMinutes(length / 60_000)}</span>
    </div>
  );
});
