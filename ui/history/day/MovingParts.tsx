import { memo } from "react";
import { formatHoursMinutes } from "../../core/locale/durations";
import { useDragValue, type DragFrame, type DragFrames } from "../editing/dragFrames";
import { wholeMinutes } from "./displayEntries";
import { EntryBlock, type EntryBlockProps } from "./EntryBlock";
import { GapItem } from "./GapItem";
import { blockHeight, gapHeight } from "./timelineLayout";

// The parts of the timeline a drag moves. Each listens to the drag's frames but redraws only
// when its own values change, so a frame redraws the dragged blocks and their gap alone.

/** Which span of a frame a block follows: the dragged entry, or the neighbour of a shared edge. */
export type Moving = "entry" | "neighbour" | null;

const spanOf = (frame: DragFrame | null, moving: Moving) =>
  moving === null || !frame ? null : moving === "entry" ? frame.entry : frame.neighbour;

type TimelineEntryProps = Omit<EntryBlockProps, "height"> & {
  frames: DragFrames;
  moving: Moving;
};

/** An entry block, moved by the drag's frames while one of its edges moves. */
export const TimelineEntry = memo(function TimelineEntry({
  frames,
  moving,
  ...block
}: TimelineEntryProps) {
  const start = useDragValue(frames, (frame) => spanOf(frame, moving)?.startTime ?? null);
  const end = useDragValue(frames, (frame) => spanOf(frame, moving)?.endTime ?? null);
  const startTime = start ?? block.startTime;
  const endTime = end ?? block.endTime;
  return (
    <EntryBlock
      {...block}
      startTime={startTime}
      endTime={endTime}
      height={blockHeight(endTime - startTime)}
    />
  );
});

/**
 * The side of a gap a drag moves: its start (the end of the entry below is dragged) or its end
 * (the start of the entry above is dragged).
 */
export type GapSide = "start" | "end" | null;

interface TimelineGapProps {
  frames: DragFrames;
  /** The gap's ends as the drag began. */
  start: number;
  end: number;
  side: GapSide;
}

/** Untracked time; beside a dragged free edge it shrinks and grows with it, and may close. */
export const TimelineGap = memo(function TimelineGap({
  frames,
  start,
  end,
  side,
}: TimelineGapProps) {
  const length = useDragValue(frames, (frame) => {
    if (!frame || side === null) return end - start;
    return side === "start" ? end - frame.entry.endTime : frame.entry.startTime - start;
  });
  return (
    <GapItem length={length} height={gapHeight(length)} closing={side !== null && length <= 0} />
  );
});

interface TimelineTotalProps {
  frames: DragFrames;
  /** Whole minutes of the day's entries, the moving ones left out while a drag runs. */
  others: number;
  /** The day's total as drawn without a drag. */
  total: number;
}

/** The day's total, following a drag. */
export function TimelineTotal({ frames, others, total }: TimelineTotalProps) {
  const minutes = useDragValue(frames, (frame) =>
    frame
      ? others + wholeMinutes(frame.entry) + (frame.neighbour ? wholeMinutes(frame.neighbour) : 0)
      : total,
  );
  return <p className="text-lg font-semibold tabular-nums">{formatHoursMinutes(minutes)}</p>;
}
