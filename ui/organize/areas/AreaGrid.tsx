import {
  closestCenter,
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
  type DragStartEvent,
  type UniqueIdentifier,
} from "@dnd-kit/core";
import {
  rectSortingStrategy,
  SortableContext,
  sortableKeyboardCoordinates,
} from "@dnd-kit/sortable";
import { useMemo, useState } from "react";
import type { Area } from "../../core/records";
import { AreaCard, AreaCardView } from "./AreaCard";
import { areaMoveForDrop } from "./areaRules";

/** The pointer must travel this far before a press becomes a drag, so clicks stay clicks. */
const DRAG_DISTANCE_PX = 8;

const INSTRUCTIONS =
  "To pick up an area, press Space or Enter on its handle. Move it with the arrow keys, drop it with Space or Enter, or press Escape to put it back.";

interface AreaGridProps {
  areas: Area[];
  onMove: (areaId: number, newIndex: number) => void;
  onEdit: (area: Area) => void;
  onDelete: (area: Area) => void;
}

/** The areas as cards in one to three columns, re-ordered by dragging their handles. */
export function AreaGrid({ areas, onMove, onEdit, onDelete }: AreaGridProps) {
  const [draggedId, setDraggedId] = useState<number | null>(null);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_DISTANCE_PX } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = useMemo(() => areas.map((area) => area.id), [areas]);
  const dragged = areas.find((area) => area.id === draggedId);
  const announcements = useMemo(() => spokenMoves(areas), [areas]);

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      accessibility={{ announcements, screenReaderInstructions: { draggable: INSTRUCTIONS } }}
      onDragStart={(event: DragStartEvent) => {
        setDraggedId(Number(event.active.id));
      }}
      onDragCancel={() => {
        setDraggedId(null);
      }}
      onDragEnd={(event: DragEndEvent) => {
        setDraggedId(null);
        const move = areaMoveForDrop(areas, Number(event.active.id), idOf(event.over?.id));
        if (move) onMove(move.areaId, move.newIndex);
      }}
    >
      <SortableContext items={ids} strategy={rectSortingStrategy}>
        <ul className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3">
          {areas.map((area) => (
            <AreaCard key={area.id} area={area} onEdit={onEdit} onDelete={onDelete} />
          ))}
        </ul>
      </SortableContext>
      <DragOverlay dropAnimation={null}>
        {dragged && (
          <AreaCardView
            area={dragged}
            className="cursor-grabbing border-neutral-300 shadow-xl dark:border-neutral-700"
          />
        )}
      </DragOverlay>
    </DndContext>
  );
}

function idOf(id: UniqueIdentifier | undefined): number | null {
  return id === undefined ? null : Number(id);
}

/** What assistive technology hears while a card moves, by area name and place. */
function spokenMoves(areas: Area[]): Announcements {
  const nameOf = (id: UniqueIdentifier) =>
    areas.find((area) => area.id === Number(id))?.name ?? "The area";
  const placeOf = (id: UniqueIdentifier) =>
    `place ${String(areas.findIndex((area) => area.id === Number(id)) + 1)} of ${String(areas.length)}`;
  // Only a change of place is news: the card starts over its own place, and saying so would
  // cut the "Picked up" short.
  let lastOver: UniqueIdentifier | null = null;
  return {
    onDragStart: ({ active }) => {
      lastOver = active.id;
      return `Picked up ${nameOf(active.id)}, in ${placeOf(active.id)}.`;
    },
    onDragOver: ({ active, over }) => {
      if ((over?.id ?? null) === lastOver) return undefined;
      lastOver = over?.id ?? null;
      return over
        ? `${nameOf(active.id)} is over ${placeOf(over.id)}.`
        : `${nameOf(active.id)} is over no place.`;
    },
    onDragEnd: ({ active, over }) =>
      over
        ? `${nameOf(active.id)} dropped in ${placeOf(over.id)}.`
        : `${nameOf(active.id)} put back.`,
    onDragCancel: ({ active }) => `Moving ${nameOf(active.id)} was cancelled; it is back in place.`,
  };
}
