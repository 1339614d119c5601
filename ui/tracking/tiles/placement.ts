import type { TilePosition } from "../../core/records";
import { LOGICAL_COLUMNS, type Cell } from "./geometry";

const indexOf = (cell: Cell) => cell.row * LOGICAL_COLUMNS + cell.col;
const cellOf = (index: number): Cell => ({
  col: index % LOGICAL_COLUMNS,
  row: Math.floor(index / LOGICAL_COLUMNS),
});

function clampCell(position: TilePosition): Cell {
  const col = Math.min(LOGICAL_COLUMNS - 1, Math.max(0, Math.trunc(position.col) || 0));
  const row = Math.max(0, Math.trunc(position.row) || 0);
  return { col, row };
}

export interface Placement {
  /** Each activity's logical cell, in the order of the activities given. */
  cells: Map<number, Cell>;
  /** The activities that had no saved position. */
  missing: number[];
}

/**
 * Puts every activity (in the store's order) on a logical cell: its saved one, or the next
 * free cell in reading order when that is taken; activities without a saved position follow
 * the last taken cell.
 */
export function placeTiles(
  activityIds: readonly number[],
  positions: readonly TilePosition[],
): Placement {
  const saved = new Map<number, TilePosition>();
  for (const position of positions) {
    if (!saved.has(position.activityId)) saved.set(position.activityId, position);
  }
  const taken = new Set<number>();
  const cells = new Map<number, Cell>();
  const missing: number[] = [];
  let anchor = -1;

  for (const id of activityIds) {
    const position = saved.get(id);
    if (!position) {
      missing.push(id);
      continue;
    }
    let index = indexOf(clampCell(position));
    while (taken.has(index)) index += 1;
    taken.add(index);
    anchor = Math.max(anchor, index);
    cells.set(id, cellOf(index));
  }

  let next = anchor + 1;
  for (const id of missing) {
    while (taken.has(next)) next += 1;
    taken.add(next);
    cells.set(id, cellOf(next));
    next += 1;
  }

  // Keep the activities' own order, whichever loop placed them.
  const ordered = new Map<number, Cell>();
  for (const id of activityIds) {
    const cell = cells.get(id);
    if (cell) ordered.set(id, cell);
  }
  return { cells: ordered, missing };
}

/** The whole layout as the backend stores it. */
export function positionsOf(cells: ReadonlyMap<number, Cell>): TilePosition[] {
  return [...cells].map(([activityId, cell]) => ({ activityId, col: cell.col, row: cell.row }));
}

/**
 * The layout after dropping `draggedId` on logical cell `target`: the activity that held that
 * cell takes the dragged one's former cell; all others stay.
 */
export function moveTile(
  cells: ReadonlyMap<number, Cell>,
  draggedId: number,
  target: Cell,
): Map<number, Cell> {
  const from = cells.get(draggedId);
  const moved = new Map(cells);
  if (!from) return moved;
  const targetIndex = indexOf(target);
  for (const [id, cell] of cells) {
    if (id !== draggedId && indexOf(cell) === targetIndex) moved.set(id, from);
  }
  moved.set(draggedId, { col: target.col, row: target.row });
  return moved;
}
