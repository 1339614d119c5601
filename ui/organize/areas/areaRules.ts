import type { Area } from "../../core/records";

export const NAME_REQUIRED = "Name is required";

/** The name's error, or null: a name of only spaces counts as empty. */
export function validateAreaName(name: string): string | null {
  return name.trim() === "" ? NAME_REQUIRED : null;
}

export interface AreaMove {
  areaId: number;
  newIndex: number;
}

/**
 * What a drop asks for: the dragged area to the place of the card it was dropped on. Nothing
 * for a drop outside every card, on its own place, or on an area that is gone.
 */
export function areaMoveForDrop(
  areas: readonly Area[],
  draggedId: number,
  overId: number | null,
): AreaMove | null {
  if (overId === null) return null;
  const from = areas.findIndex((area) => area.id === draggedId);
  const to = areas.findIndex((area) => area.id === overId);
  if (from === -1 || to === -1 || from === to) return null;
  return { areaId: draggedId, newIndex: to };
}
