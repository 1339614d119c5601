import { Plus } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useActivities } from "../../catalogue/useActivities";
import { useAreas } from "../../catalogue/useAreas";
import { apiClient } from "../../core/api/apiClient";
import { useTheme } from "../../core/frame/theme/themeContext";
import { Spinner } from "../../core/frame/ui/Spinner";
import type { LocalDate } from "../../core/records";
import { useAuth } from "../../core/session/useAuth";
import { Button } from "../../core/ui/Button";
import { Card } from "../../core/ui/Card";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { useSecondTick } from "../../core/tracking/useSecondTick";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import { AddEntryDialog } from "../editing/AddEntryDialog";
import { useFocusReturn } from "../../core/ui/useFocusReturn";
import { DeleteEntryDialog } from "../editing/DeleteEntryDialog";
import { freeHandles, sharedHandleInert, type Commit, type Edge } from "../editing/edgeDrag";
import { logEditFailure } from "../editing/editFailures";
import type { EditContext, EditTarget } from "../editing/editTarget";
import { GapBurst } from "../editing/GapBurst";
import { DragMagnifier, GapMagnifier } from "../editing/Magnifier";
import { ReplaceActivityDialog } from "../editing/ReplaceActivityDialog";
import { SplitEntryDialog } from "../editing/SplitEntryDialog";
import { canSplit } from "../editing/splitRules";
import { useEdgeDrag, type DragView } from "../editing/useEdgeDrag";
import { blockBackground } from "./blockColor";
import { dayBounds, dayTotalMinutes, displayEntries, type DisplayEntry } from "./displayEntries";
import { HANDLE_HINT_ID, type HandleEvents, type HandleState } from "./EdgeHandle";
import type { EntryAction } from "./EntryBlock";
import { applyAdjustedEdge } from "./entryPatches";
import {
  TimelineEntry,
  TimelineGap,
  TimelineTotal,
  type GapSide,
  type Moving,
} from "./MovingParts";
import { SharedBoundaryItem } from "./SharedBoundaryItem";
import { timelineItems } from "./timelineLayout";
import type { DayEntries } from "./useDayEntries";
import { useHighlight } from "./useHighlight";

/** The present keeps ticking this long after an entry ended, so its end handle appears. */
const JUST_ENDED_MS = 3_000;

type OpenDialog = { kind: "replace" | "split" | "delete"; target: EditTarget } | { kind: "add" };

interface DayTimelineProps {
  day: LocalDate;
  list: DayEntries;
  /** The entry to bring into view and flash, coming from a week or month row. */
  highlightId: number | null;
  onHighlightDone: () => void;
}

function targetOf(entry: DisplayEntry): EditTarget {
  return {
    id: entry.id,
    activityId: entry.activity_id,
    name: entry.activity_name,
    icon: entry.activity_icon,
    iconColor: entry.activity_icon_color,
    startTime: entry.startTime,
    endTime: entry.endTime,
  };
}

function handleState(view: DragView | null, armed: string | null, id: number, edge: Edge) {
  if (view?.drag.entryId === id && view.drag.edge === edge) return "dragging";
  return armed === `${String(id)}-${edge}` ? "armed" : "idle";
}

/** The entries of one day, latest on top, with their gaps; also where they are edited. */
export function DayTimeline({ day, list, highlightId, onHighlightDone }: DayTimelineProps) {
  const { entries, loading, patch } = list;
  const bounds = useMemo(() => dayBounds(day), [day]);
  const { resolvedTheme: theme } = useTheme();
  const { user } = useAuth();
  const useAreasFlag = user?.use_areas ?? true;
  const { activities, refetchActivities } = useActivities();
  const { areas } = useAreas();
  const { refreshCurrentTracking } = useTimeTracking();

  // The clock ticks while the day shows a running entry, or one that has only just ended.
  const [ticking, setTicking] = useState(false);
  const now = useSecondTick(ticking);
  const live = useMemo(() => displayEntries(entries, bounds, now), [entries, bounds, now]);
  const wantsTick = live.some(
    (entry) => entry.is_active || Math.abs(entry.endTime - now) <= JUST_ENDED_MS,
  );
  if (wantsTick !== ticking) setTicking(wantsTick);

  const shownRef = useRef(live);
  useEffect(() => {
    shownRef.current = live;
  });
  const timelineRef = useRef<HTMLDivElement>(null);
  const [burstAt, setBurstAt] = useState<number | null>(null);

  const afterEdit = useCallback(() => {
    void refetchActivities(true, false);
    refreshCurrentTracking().catch(() => undefined);
  }, [refetchActivities, refreshCurrentTracking]);

  const send = useCallback(
    async (view: DragView, commit: Commit) => {
      const { drag, sharedNeighbourId } = view;
      const instant = new Date(commit.instant).toISOString();
      try {
        await apiClient.adjustBoundary({
          entry_id: drag.entryId,
          boundary: drag.edge === "top" ? "end" : "start",
          new_time: instant,
          selected_date: day,
        });
        patch(day, (current) =>
          applyAdjustedEdge(current, drag.entryId, drag.edge, instant, sharedNeighbourId),
        );
        afterEdit();
      } catch (error) {
        logEditFailure("Failed to adjust time entry:", error);
      }
    },
    [day, patch, afterEdit],
  );

  const { view, frames, armed, onPointerDown, onKeyDown, onBlur } = useEdgeDrag({
    bounds,
    current: () => shownRef.current,
    send,
    onGapClosed: setBurstAt,
    timelineLeft: () => timelineRef.current?.getBoundingClientRect().left ?? 0,
  });
  const handleEvents = useMemo<HandleEvents>(
    () => ({ onPointerDown, onKeyDown, onBlur }),
    [onPointerDown, onKeyDown, onBlur],
  );

  // While an edge moves, the blocks are the ones the drag began with; its frames move only the
  // dragged blocks, their gap and the total.
  const shown = view ? view.frozen : live;
  const freeDrag = view && !view.drag.shared ? view.drag : null;
  const items = useMemo(
    () => timelineItems(shown, freeDrag && { entryId: freeDrag.entryId, edge: freeDrag.edge }),
    [shown, freeDrag],
  );
  const movingOf = (id: number): Moving => {
    if (!view) return null;
    if (id === view.drag.entryId) return "entry";
    return id === view.sharedNeighbourId ? "neighbour" : null;
  };
  const gapSide = (upper: DisplayEntry, lower: DisplayEntry): GapSide => {
    if (!freeDrag) return null;
    if (freeDrag.edge === "top" && lower.id === freeDrag.entryId) return "start";
    return freeDrag.edge === "bottom" && upper.id === freeDrag.entryId ? "end" : null;
  };

  // One colour per activity, worked out once.
  const background = useMemo(() => {
    const colours = new Map(
      activities.map((activity) => [
        activity.id,
        blockBackground(activity, areas, theme, useAreasFlag),
      ]),
    );
    const unknown = blockBackground(undefined, areas, theme, useAreasFlag);
    return (activityId: number) => colours.get(activityId) ?? unknown;
  }, [activities, areas, theme, useAreasFlag]);

  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  const onAction = useCallback((entryId: number, action: EntryAction) => {
    const entry = shownRef.current.find((candidate) => candidate.id === entryId);
    if (!entry) return;
    if (action === "split" && !canSplit(entry)) {
      console.error("Entry too short to split");
      return;
    }
    setDialog({ kind: action, target: targetOf(entry) });
  }, []);
  const closeDialog = useCallback(() => {
    setDialog(null);
  }, []);
  // A deleted entry takes its actions button with it; the timeline's heading keeps the focus in
  // the card instead of dropping it to the page.
  const headingRef = useRef<HTMLHeadingElement>(null);
  const focusReturn = useFocusReturn(headingRef);

  const context = useMemo<EditContext>(
    () => ({ day, activities, patch, afterEdit }),
    [day, activities, patch, afterEdit],
  );

  useHighlight(highlightId, !loading && live.length > 0, onHighlightDone);

  const total = dayTotalMinutes(shown);
  const others = view
    ? dayTotalMinutes(shown.filter((entry) => movingOf(entry.id) === null))
    : total;
  const count = shown.length;

  let body;
  if (loading) {
    body = (
      <div
        role="status"
        className="flex items-center justify-center gap-2 py-16 text-sm text-muted"
      >
        <Spinner />
        Loading...
      </div>
    );
  } else if (shown.length === 0) {
    body = (
      <div className="flex flex-col items-center px-6 py-14 text-center">
        <h3 className="text-base font-semibold">No time tracked</h3>
        <p className="mt-1 mb-6 max-w-sm text-sm text-muted">
          No entries for this day. Start tracking or add an entry manually.
        </p>
        <Button
          onClick={() => {
            setDialog({ kind: "add" });
          }}
        >
          <Plus className="size-4" aria-hidden />
          Add Entry
        </Button>
      </div>
    );
  } else {
    body = (
      <div ref={timelineRef} className="flex flex-col px-4 pt-4 pb-6 sm:px-6">
        {items.map((item) => {
          if (item.kind === "gap") {
            return (
              <TimelineGap
                key={`gap-${item.key}`}
                frames={frames}
                start={item.start}
                end={item.end}
                side={gapSide(item.upper, item.lower)}
              />
            );
          }
          if (item.kind === "shared") {
            return (
              <SharedBoundaryItem
                key={`edge-${item.key}`}
                lowerId={item.lower.id}
                upperName={item.upper.activity_name}
                lowerName={item.lower.activity_name}
                inert={sharedHandleInert(item.upper, item.lower)}
                state={handleState(view, armed, item.lower.id, "top")}
                events={handleEvents}
              />
            );
          }
          const { entry, above, below } = item;
          const handles = freeHandles(entry, above, below, bounds, now);
          const handle = (edge: Edge, free: boolean): HandleState | null =>
            free ? handleState(view, armed, entry.id, edge) : null;
          return (
            <TimelineEntry
              key={entry.id}
              frames={frames}
              moving={movingOf(entry.id)}
              id={entry.id}
              name={entry.activity_name}
              icon={entry.activity_icon}
              iconColor={entry.activity_icon_color}
              startTime={entry.startTime}
              endTime={entry.endTime}
              running={entry.is_active}
              background={background(entry.activity_id)}
              theme={theme}
              roundTop={item.roundTop}
              roundBottom={item.roundBottom}
              topHandle={handle("top", handles.top)}
              bottomHandle={handle("bottom", handles.bottom)}
              splittable={canSplit(entry)}
              handleEvents={handleEvents}
              onAction={onAction}
            />
          );
        })}
      </div>
    );
  }

  return (
    <Card {...tourAnchor("timeline-area")}>
      <header className="flex items-center justify-between gap-4 border-b border-line px-4 py-3 sm:px-6">
        <div className="min-w-0">
          <h2 ref={headingRef} tabIndex={-1} className="text-base font-semibold outline-none">
            Timeline
          </h2>
          {!loading && (
            <p className="text-xs text-muted">
              {count} {count === 1 ? "entry" : "entries"} • Drag to adjust
            </p>
          )}
        </div>
        {!loading && <TimelineTotal frames={frames} others={others} total={total} />}
      </header>
      {body}
      <p id={HANDLE_HINT_ID} className="sr-only">
        Drag the edge, or press the up and down arrow keys and then Enter to save it.
      </p>
      {view &&
        (view.drag.shared ? (
          <DragMagnifier
            view={view}
            frames={frames}
            background={(id) => backgroundOfEntry(shown, id, background)}
          />
        ) : (
          <GapMagnifier
            view={view}
            frames={frames}
            background={(id) => backgroundOfEntry(shown, id, background)}
          />
        ))}
      {burstAt !== null && (
        <GapBurst
          y={burstAt}
          onDone={() => {
            setBurstAt(null);
          }}
        />
      )}
      {dialog?.kind === "replace" && (
        <ReplaceActivityDialog
          target={dialog.target}
          context={context}
          onClose={closeDialog}
          focusReturn={focusReturn}
        />
      )}
      {dialog?.kind === "split" && (
        <SplitEntryDialog
          target={dialog.target}
          context={context}
          theme={theme}
          onClose={closeDialog}
          focusReturn={focusReturn}
        />
      )}
      {dialog?.kind === "delete" && (
        <DeleteEntryDialog
          target={dialog.target}
          context={context}
          onClose={closeDialog}
          focusReturn={focusReturn}
          onDeleted={() => {
            void refetchActivities(true, false);
          }}
        />
      )}
      <AddEntryDialog
        open={dialog?.kind === "add"}
        context={context}
        onClose={closeDialog}
        focusReturn={focusReturn}
      />
    </Card>
  );
}

function backgroundOfEntry(
  entries: readonly DisplayEntry[],
  entryId: number,
  background: (activityId: number) => string,
): string {
  const entry = entries.find((candidate) => candidate.id === entryId);
  return entry ? background(entry.activity_id) : "transparent";
}
