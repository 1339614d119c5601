import { useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { GripVertical, Pencil, Trash2 } from "lucide-react";
import type { ComponentProps } from "react";
import { areaColor } from "../../catalogue/areaColor";
import type { Area } from "../../core/records";
import { IconButton } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";

const CARD = "flex h-16 items-center gap-3 rounded-xl border bg-surface pr-2 pl-1";

interface AreaCardViewProps {
  area: Area;
  /** Props for the drag handle: the sortable's listeners, or none for the floating copy. */
  handle?: ComponentProps<"button">;
  onEdit?: () => void;
  onDelete?: () => void;
  className?: string;
}

/** What a card draws, in the grid and as the copy that follows the pointer while dragging. */
export function AreaCardView({ area, handle, onEdit, onDelete, className }: AreaCardViewProps) {
  return (
    <div className={cx(CARD, className)}>
      <button
        type="button"
        aria-label={`Reorder ${area.name}`}
        className={cx(
          "flex h-10 w-7 shrink-0 cursor-grab touch-none items-center justify-center rounded-md text-neutral-400 hover:bg-neutral-100 hover:text-neutral-700 active:cursor-grabbing dark:text-neutral-500 dark:hover:bg-neutral-800 dark:hover:text-neutral-200",
          FOCUS_RING,
        )}
        {...handle}
      >
        <GripVertical className="size-4" aria-hidden />
      </button>
      <span
        className="size-3.5 shrink-0 rounded-full"
        style={{ backgroundColor: areaColor(area) }}
        aria-hidden
      />
      <span className="min-w-0 flex-1 truncate text-sm font-medium" title={area.name}>
        {area.name}
      </span>
      <div className="flex shrink-0 items-center gap-0.5" {...tourAnchor("area-actions")}>
        <IconButton label={`Edit ${area.name}`} onClick={onEdit}>
          <Pencil className="size-4" aria-hidden />
        </IconButton>
        <IconButton
          label={`Delete ${area.name}`}
          onClick={onDelete}
          className="hover:bg-red-50 hover:text-red-600 dark:hover:bg-red-950 dark:hover:text-red-400"
        >
          <Trash2 className="size-4" aria-hidden />
        </IconButton>
      </div>
    </div>
  );
}

interface AreaCardProps {
  area: Area;
  onEdit: (area: Area) => void;
  onDelete: (area: Area) => void;
}

/** A card of the grid that the handle drags, with the pointer or the keyboard. */
export function AreaCard({ area, onEdit, onDelete }: AreaCardProps) {
  const {
    attributes,
    listeners,
    setNodeRef,
    setActivatorNodeRef,
    transform,
    transition,
    isDragging,
  } = useSortable({ id: area.id });
  return (
    <li
      ref={setNodeRef}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      {...tourAnchor("area-card")}
    >
      <AreaCardView
        area={area}
        // The card's own place shows a faded dashed copy while the card is away.
        className={cx(
          isDragging
            ? "border-dashed border-neutral-400 opacity-40 dark:border-neutral-600"
            : "border-line shadow-sm",
        )}
        handle={{ ...attributes, ...listeners, ref: setActivatorNodeRef }}
        onEdit={() => {
          onEdit(area);
        }}
        onDelete={() => {
          onDelete(area);
        }}
      />
    </li>
  );
}
