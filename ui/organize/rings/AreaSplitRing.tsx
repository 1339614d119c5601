import * as RadixTooltip from "@radix-ui/react-tooltip";
import { memo } from "react";
import type { Area, AreaAssignment } from "../../core/records";
import { fullRingPath, ringSegments, segmentPath } from "./ringGeometry";
import { ringRows, ringRowText } from "./splitRows";

const INNER_RATIO = 0.55;
const TIP_DELAY_MS = 100;

interface AreaSplitRingProps {
  assignments: readonly AreaAssignment[];
  areas: readonly Area[];
  /** Edge of the square, in pixels. */
  size: number;
}

/**
 * A small read-only ring of an activity's split between areas, with a tip that names each
 * share. Nothing when no row holds more than 0 %.
 */
export const AreaSplitRing = memo(function AreaSplitRing({
  assignments,
  areas,
  size,
}: AreaSplitRingProps) {
  const rows = ringRows(assignments, areas);
  if (rows.length === 0) return null;
  const centre = size / 2;
  const outer = size / 2;
  const inner = INNER_RATIO * outer;
  const segments = ringSegments(rows.map((row) => row.percentage));
  const label = rows.map(ringRowText).join(", ");
  return (
    <RadixTooltip.Provider delayDuration={TIP_DELAY_MS}>
      <RadixTooltip.Root>
        <RadixTooltip.Trigger asChild>
          <span role="img" aria-label={label} className="inline-flex shrink-0">
            <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden>
              {rows.length === 1 ? (
                <path
                  d={fullRingPath(centre, centre, outer, inner)}
                  fill={rows[0]?.color}
                  fillRule="evenodd"
                />
              ) : (
                rows.map((row, index) => {
                  const segment = segments[index];
                  return (
                    segment && (
                      <path
                        key={row.areaId}
                        d={segmentPath(centre, centre, outer, inner, segment)}
                        fill={row.color}
                      />
                    )
                  );
                })
              )}
            </svg>
          </span>
        </RadixTooltip.Trigger>
        <RadixTooltip.Portal>
          <RadixTooltip.Content
            side="top"
            sideOffset={6}
            className="z-50 flex flex-col gap-1 rounded-md bg-neutral-900 px-2.5 py-1.5 text-xs text-white shadow dark:bg-neutral-100 dark:text-neutral-900"
          >
            {rows.map((row) => (
              <span key={row.areaId} className="flex items-center gap-1.5">
                <span
                  className="size-2 shrink-0 rounded-full"
                  style={{ backgroundColor: row.color }}
                  aria-hidden
                />
                {ringRowText(row)}
              </span>
            ))}
          </RadixTooltip.Content>
        </RadixTooltip.Portal>
      </RadixTooltip.Root>
    </RadixTooltip.Provider>
  );
});
