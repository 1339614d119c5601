import {
  closestCenter,
  DndContext,
  DragOverlay,
  KeyboardSensor,
  MeasuringStrategy,
  PointerSensor,
  useSensor,
  useSensors,
  type Announcements,
  type DragMoveEvent,
  type DragOverEvent,
  type DragStartEvent,
  type KeyboardCoordinateGetter,
  type UniqueIdentifier,
} from "@dnd-kit/core";
import {
  SortableContext,
  sortableKeyboardCoordinates,
  useSortable,
  verticalListSortingStrategy,
} from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { memo, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { Activity, Area } from "../../core/records";
import { cx } from "../../core/ui/cx";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { ActivityLine, type RowActions } from "./ActivityRow";
import {
  INDENT_PX,
  descendantCount,
  dragList,
  dropActivity,
  flattenTree,
  projectDrop,
  type ActivityMove,
  type DropOutcome,
  type TreeRow,
} from "./tree";

/** The pointer must travel this far before a press becomes a drag, so clicks stay clicks. */
const DRAG_DISTANCE_PX = 8;

const INSTRUCTIONS =
  "To pick up an activity, press Space or Enter on its handle. Move it with the up and down arrow keys, change its level with the left and right arrow keys, drop it with Space or Enter, or press Escape to put it back.";

/**
 * Up and down move over the lines as in any sortable list; left and right move one indent
 * sideways, which is what sets the level. Keeping the sideways part across vertical moves keeps
 * the chosen level while the line travels.
 */
const treeKeyboardCoordinates: KeyboardCoordinateGetter = (event, args) => {
  const { currentCoordinates } = args;
  if (event.code === "ArrowLeft" || event.code === "ArrowRight") {
    event.preventDefault();
    const step = event.code === "ArrowLeft" ? -INDENT_PX : INDENT_PX;
    return { x: currentCoordinates.x + step, y: currentCoordinates.y };
  }
  const next = sortableKeyboardCoordinates(event, args);
  return next && { x: currentCoordinates.x, y: next.y };
};

interface ActivityTreeProps {
  activities: Activity[];
  collapsed: ReadonlySet<number>;
  areas: readonly Area[];
  usesAreas: boolean;
  actions: RowActions;
  /** A drop that moves the dragged activity: the catalogue as it now stands and the change. */
  onDrop: (outcome: DropOutcome & { move: ActivityMove }) => void;
}

interface Drag {
  activeId: number;
  overId: number | null;
  offsetX: number;
}

const idOf = (id: UniqueIdentifier | null | undefined) => (id == null ? null : Number(id));

/** The catalogue as an indented tree whose lines are dragged to re-order and re-parent them. */
export function ActivityTree({
  activities,
  collapsed,
  areas,
  usesAreas,
  actions,
  onDrop,
}: ActivityTreeProps) {
  const [drag, setDrag] = useState<Drag | null>(null);
  const rows = useMemo(() => flattenTree(activities, collapsed), [activities, collapsed]);
  const shown = useMemo(() => (drag ? dragList(rows, drag.activeId) : rows), [rows, drag]);
  const projection = drag ? projectDrop(shown, drag.activeId, drag.overId, drag.offsetX) : null;
  const ids = useMemo(() => shown.map((row) => row.id), [shown]);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_DISTANCE_PX } }),
    useSensor(KeyboardSensor, { coordinateGetter: treeKeyboardCoordinates }),
  );

  // What the announcements read: they run after the drag handlers, outside React's rendering.
  const latest = useRef({ activities, collapsed, drag });
  useLayoutEffect(() => {
    latest.current = { activities, collapsed, drag };
  }, [activities, collapsed, drag]);
  // The getter is only called from dnd-kit's announcements, never while rendering.
  // eslint-disable-next-line react-hooks/refs
  const [announcements] = useState(() => spokenMoves(() => latest.current));

  const dragged = drag ? rows.find((row) => row.id === drag.activeId) : undefined;
  const moveTo = (event: DragMoveEvent | DragOverEvent) => {
    const next = {
      activeId: Number(event.active.id),
      overId: idOf(event.over?.id),
      offsetX: event.delta.x,
    };
    latest.current.drag = next;
    // Redraw only when the landing place can have changed: another line, or another level.
    setDrag((current) =>
      current?.overId === next.overId &&
      Math.round(current.offsetX / INDENT_PX) === Math.round(next.offsetX / INDENT_PX)
        ? current
        : next,
    );
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      measuring={{ droppable: { strategy: MeasuringStrategy.Always } }}
      accessibility={{ announcements, screenReaderInstructions: { draggable: INSTRUCTIONS } }}
      onDragStart={({ active }: DragStartEvent) => {
        const id = Number(active.id);
        const next = { activeId: id, overId: id, offsetX: 0 };
        latest.current.drag = next;
        setDrag(next);
      }}
      onDragMove={moveTo}
      onDragOver={moveTo}
      onDragCancel={() => {
        setDrag(null);
      }}
      onDragEnd={({ active, over, delta }) => {
        setDrag(null);
        const outcome = dropActivity(
          activities,
          collapsed,
          Number(active.id),
          idOf(over?.id),
          delta.x,
        );
        if (outcome.move) onDrop({ ...outcome, move: outcome.move });
      }}
    >
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <ul
          className="flex flex-col gap-1.5"
          aria-label="Activities"
          {...tourAnchor("activity-tree")}
        >
          {shown.map((row) => (
            <SortableLine
              key={row.id}
              row={row}
              depth={row.id === drag?.activeId ? (projection?.depth ?? row.depth) : row.depth}
              placeholder={row.id === drag?.activeId}
              collapsed={collapsed.has(row.id)}
              areas={areas}
              usesAreas={usesAreas}
              actions={actions}
            />
          ))}
        </ul>
      </SortableContext>
      <DragOverlay dropAnimation={null}>
        {dragged && (
          // Indented as the line it copies, so that it starts where the line stood.
          <div style={{ paddingLeft: dragged.depth * INDENT_PX }}>
            <ActivityLine
              activity={dragged.activity}
              areas={areas}
              usesAreas={usesAreas}
              hasChildren={dragged.childCount > 0}
              collapsed={collapsed.has(dragged.id)}
              carried={descendantCount(activities, dragged.id)}
              className="cursor-grabbing border-neutral-300 shadow-xl dark:border-neutral-700"
            />
          </div>
        )}
      </DragOverlay>
    </DndContext>
  );
}

interface SortableLineProps {
  row: TreeRow;
  depth: number;
  placeholder: boolean;
  collapsed: boolean;
  areas: readonly Area[];
  usesAreas: boolean;
  actions: RowActions;
}

/** A line of the tree that its handle drags, with the pointer or the keyboard. */
const SortableLine = memo(function SortableLine({
  row,
  depth,
  placeholder,
  collapsed,
  areas,
  usesAreas,
  actions,
}: SortableLineProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition } =
    useSortable({ id: row.id });
  const handle = useMemo(
    () => ({ ...attributes, ...listeners, ref: setActivatorNodeRef }),
    [attributes, listeners, setActivatorNodeRef],
  );
  return (
    <li
      ref={setNodeRef}
      style={{
        transform: CSS.Translate.toString(transform),
        transition,
        paddingLeft: depth * INDENT_PX,
      }}
      {...tourAnchor("activity-item")}
    >
      {placeholder ? (
        // The dragged line's place, at the level it would land on.
        <div className="flex h-12 items-center justify-center rounded-lg border-2 border-dashed border-neutral-300 text-sm text-neutral-500 dark:border-neutral-700 dark:text-neutral-400">
          Drop here
        </div>
      ) : (
        <ActivityLine
          activity={row.activity}
          areas={areas}
          usesAreas={usesAreas}
          hasChildren={row.childCount > 0}
          collapsed={collapsed}
          handle={handle}
          actions={actions}
          className={cx("border-line shadow-sm")}
        />
      )}
    </li>
  );
});

interface DragView {
  activities: Activity[];
  collapsed: ReadonlySet<number>;
  drag: Drag | null;
}

/** Where the dragged activity would land, in words. */
function landing(view: DragView, activeId: number, overId: number | null): string {
  const { activities, collapsed, drag } = view;
  const outcome = dropActivity(activities, collapsed, activeId, overId, drag?.offsetX ?? 0);
  const moved = outcome.activities.find((activity) => activity.id === activeId);
  if (!moved) return "nowhere";
  const place = moved.order + 1;
  if (moved.parent_id === null) return `at the top level, in place ${place}`;
  const parent = activities.find((activity) => activity.id === moved.parent_id);
  return `under ${parent?.name ?? "its parent"}, in place ${place}`;
}

/** What assistive technology hears while a line moves. */
function spokenMoves(view: () => DragView): Announcements {
  const nameOf = (id: UniqueIdentifier) =>
    view().activities.find((activity) => activity.id === Number(id))?.name ?? "The activity";
  let last = "";
  const say = (active: UniqueIdentifier, over: UniqueIdentifier | null | undefined) => {
    const text = `${nameOf(active)} would go ${landing(view(), Number(active), idOf(over))}.`;
    // Only a new landing place is news; repeating it would cut the last one short.
    if (text === last) return undefined;
    last = text;
    return text;
  };
  return {
    onDragStart: ({ active }) => {
      last = `${nameOf(active.id)} would go ${landing(view(), Number(active.id), Number(active.id))}.`;
      return `Picked up ${nameOf(active.id)}, ${landing(view(), Number(active.id), Number(active.id))}.`;
    },
    onDragMove: ({ active, over }) => say(active.id, over?.id),
    onDragOver: ({ active, over }) => say(active.id, over?.id),
    onDragEnd: ({ active, over }) =>
      `${nameOf(active.id)} dropped ${landing(view(), Number(active.id), idOf(over?.id))}.`,
    onDragCancel: ({ active }) => `Moving ${nameOf(active.id)} was cancelled; it is back in place.`,
  };
}
