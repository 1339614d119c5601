import type { CSSProperties, ReactNode } from "react";
import { formatTarget } from "../../core/locale/durations";
import { formatTime, formatTimeWithSeconds } from "../../core/locale/format";
import { cx } from "../../core/ui/cx";
import { SURFACE } from "../../core/ui/styles";
import { useDragFrame, type DragFrames } from "./dragFrames";
import type { Span } from "./edgeDrag";
import type { DragView } from "./useEdgeDrag";

// The magnifier beside the timeline while an edge moves: the moving instant in a highlighted
// band, with the lengths on either side of it. 100 px wide, 160 px of content.

const WIDTH = 100;
const CONTENT = 160;
const LABEL = 18;
const BAND = 26;
const MIN_SHARE = 12;

const minutesOf = (ms: number) => Math.max(0, Math.floor(ms / 60_000));

/** Where the panel stands: beside the timeline, following the pointer, inside the window. */
function magnifierPosition(
  screenY: number,
  timelineLeft: number,
  windowHeight: number,
): { top: number; left: number } {
  return {
    top: Math.max(10, Math.min(screenY - 100, windowHeight - 210)),
    left: Math.max(10, timelineLeft - 116),
  };
}

/** Two heights in proportion to two lengths (half each when both are nothing). */
function shareHeights(first: number, second: number, room: number): [number, number] {
  const total = first + second;
  const part = total > 0 ? first / total : 0.5;
  const a = Math.min(room - MIN_SHARE, Math.max(MIN_SHARE, Math.round(room * part)));
  return [a, room - a];
}

function Label({ children }: { children: ReactNode }) {
  return (
    <div
      style={{ height: LABEL }}
      className="flex items-center justify-center text-[11px] text-muted tabular-nums"
    >
      {children}
    </div>
  );
}

function Band({ instant }: { instant: number }) {
  return (
    <div
      style={{ height: BAND }}
      className="flex items-center justify-center rounded bg-blue-600 text-[11px] font-semibold text-white tabular-nums dark:bg-blue-500"
    >
      {formatTimeWithSeconds(instant)}
    </div>
  );
}

function Share({
  height,
  minutes,
  background,
  gap = false,
}: {
  height: number;
  minutes: number;
  background?: string;
  gap?: boolean;
}) {
  const style: CSSProperties = { height, ...(background && { background }) };
  return (
    <div
      style={style}
      className={cx(
        "flex items-center justify-center overflow-hidden rounded text-[11px] font-medium tabular-nums",
        gap
          ? "bg-neutral-200 text-neutral-600 dark:bg-neutral-800 dark:text-neutral-300"
          : "border border-line text-neutral-800 dark:text-neutral-100",
      )}
    >
      {height >= 14 && formatTarget(minutes)}
    </div>
  );
}

function Panel({
  screenY,
  timelineLeft,
  children,
}: {
  screenY: number;
  timelineLeft: number;
  children: ReactNode;
}) {
  const { top, left } = magnifierPosition(screenY, timelineLeft, window.innerHeight);
  return (
    <div
      aria-hidden
      style={{ top, left, width: WIDTH }}
      className={cx(SURFACE, "pointer-events-none fixed z-40 rounded-lg p-1.5")}
    >
      <div style={{ height: CONTENT }} className="flex flex-col justify-between gap-0.5">
        {children}
      </div>
    </div>
  );
}

interface MagnifierProps {
  view: DragView;
  frames: DragFrames;
  /** The block colour of an entry. */
  background: (entryId: number) => string;
}

/** A shared edge: the upper entry's share above the moving instant, the lower one's below. */
export function DragMagnifier({ view, frames, background }: MagnifierProps) {
  const frame = useDragFrame(frames);
  if (!frame) return null;
  const { drag } = view;
  const upper: Span = frame.neighbour ?? drag.above ?? frame.entry;
  const lower = frame.entry;
  const upperMinutes = minutesOf(upper.endTime - upper.startTime);
  const lowerMinutes = minutesOf(lower.endTime - lower.startTime);
  const [upperHeight, lowerHeight] = shareHeights(
    upperMinutes,
    lowerMinutes,
    CONTENT - 2 * LABEL - BAND - 8,
  );
  return (
    <Panel screenY={frame.screenY} timelineLeft={view.timelineLeft}>
      <Label>{formatTime(upper.endTime)}</Label>
      <Share
        height={upperHeight}
        minutes={upperMinutes}
        background={background(view.sharedNeighbourId ?? drag.entryId)}
      />
      <Band instant={lower.endTime} />
      <Share height={lowerHeight} minutes={lowerMinutes} background={background(drag.entryId)} />
      <Label>{formatTime(lower.startTime)}</Label>
    </Panel>
  );
}

/** A free edge: the entry and the gap on the side of the moving edge. */
export function GapMagnifier({ view, frames, background }: MagnifierProps) {
  const frame = useDragFrame(frames);
  if (!frame) return null;
  const { drag } = view;
  const entry = frame.entry;
  const entryMinutes = minutesOf(entry.endTime - entry.startTime);
  const top = drag.edge === "top";
  const moving = top ? entry.endTime : entry.startTime;
  const neighbourEdge = top ? drag.above?.startTime : drag.below?.endTime;
  const gap = neighbourEdge === undefined ? 0 : Math.abs(neighbourEdge - moving);
  const colour = background(drag.entryId);

  if (neighbourEdge === undefined || gap === 0) {
    return (
      <Panel screenY={frame.screenY} timelineLeft={view.timelineLeft}>
        {!top && <Share height={CONTENT - BAND - 4} minutes={entryMinutes} background={colour} />}
        <Band instant={moving} />
        {top && <Share height={CONTENT - BAND - 4} minutes={entryMinutes} background={colour} />}
      </Panel>
    );
  }
  const gapMinutes = minutesOf(gap);
  const room = CONTENT - 2 * LABEL - BAND - 8;
  if (top) {
    const [gapHeight, entryHeight] = shareHeights(gapMinutes, entryMinutes, room);
    return (
      <Panel screenY={frame.screenY} timelineLeft={view.timelineLeft}>
        <Label>{formatTime(neighbourEdge)}</Label>
        <Share height={gapHeight} minutes={gapMinutes} gap />
        <Band instant={moving} />
        <Share height={entryHeight} minutes={entryMinutes} background={colour} />
        <Label>{formatTime(entry.startTime)}</Label>
      </Panel>
    );
  }
  const [entryHeight, gapHeight] = shareHeights(entryMinutes, gapMinutes, room);
  return (
    <Panel screenY={frame.screenY} timelineLeft={view.timelineLeft}>
      <Label>{formatTime(entry.endTime)}</Label>
      <Share height={entryHeight} minutes={entryMinutes} background={colour} />
      <Band instant={moving} />
      <Share height={gapHeight} minutes={gapMinutes} gap />
      <Label>{formatTime(neighbourEdge)}</Label>
    </Panel>
  );
}
