// The tile grid's geometry. Positions are stored on a logical grid 12 cells wide and drawn in
// reading order on however many columns fit, so an arrangement wraps like text.

export const LOGICAL_COLUMNS = 12;
export const GAP = 8;
const MAX_TILE_SIZE = 115;
/** Before the first measurement. */
export const INITIAL_GEOMETRY: GridGeometry = { columns: 12, tileSize: 100 };

const COLUMN_STEPS = [12, 10, 8, 6, 4] as const;

export interface GridGeometry {
  columns: number;
  tileSize: number;
}

export interface Cell {
  col: number;
  row: number;
}

/** Columns and tile size for a container `width` pixels wide. */
export function gridGeometry(width: number): GridGeometry {
  const fit = Math.floor((width + GAP) / 108);
  const columns = COLUMN_STEPS.find((step) => fit >= step) ?? 3;
  const tileSize = Math.min(MAX_TILE_SIZE, Math.floor((width - (columns - 1) * GAP) / columns));
  return { columns, tileSize: Math.max(0, tileSize) };
}

/** Where logical cell `cell` is drawn on a screen of `columns` columns. */
export function screenCell(cell: Cell, columns: number): Cell {
  const index = LOGICAL_COLUMNS * cell.row + cell.col;
  return { col: index % columns, row: Math.floor(index / columns) };
}

/** The logical cell a screen cell stands for. */
export function logicalCell(screen: Cell, columns: number): Cell {
  const index = screen.row * columns + screen.col;
  return { col: index % LOGICAL_COLUMNS, row: Math.floor(index / LOGICAL_COLUMNS) };
}

export interface GridBox {
  left: number;
  top: number;
  width: number;
}

/**
 * The screen cell under the point (x, y) of the page, or null outside the grid's columns or
 * above its first row. `firstRow` is the first screen row drawn.
 */
export function cellAtPoint(
  x: number,
  y: number,
  box: GridBox,
  geometry: GridGeometry,
  firstRow: number,
): Cell | null {
  const { columns, tileSize } = geometry;
  const step = tileSize + GAP;
  const inset = (box.width - (columns * tileSize + (columns - 1) * GAP)) / 2;
  const col = Math.floor((x - box.left - inset) / step);
  const row = Math.floor((y - box.top) / step) + firstRow;
  if (col < 0 || col >= columns || row < 0) return null;
  return { col, row };
}

/**
 * The screen rows the grid draws: from the first row holding a tile (0 when none) through
 * max(1, last such row) + 1, so an empty row always follows the tiles; in fullscreen at least
 * as many rows as fill the window.
 */
export function drawnRows(
  tileRows: number[],
  tileSize: number,
  fullscreenHeight: number | null,
): { first: number; last: number } {
  const first = tileRows.length > 0 ? Math.min(...tileRows) : 0;
  const lastTile = tileRows.length > 0 ? Math.max(...tileRows) : 0;
  let last = Math.max(1, lastTile) + 1;
  if (fullscreenHeight !== null) {
    const fill = Math.floor((fullscreenHeight - GAP) / (tileSize + GAP));
    last = Math.max(last, first + fill - 1);
  }
  return { first, last };
}
