import { describe, expect, it } from "vitest";
import {
  cellAtPoint,
  drawnRows,
  gridGeometry,
  logicalCell,
  screenCell,
  type Cell,
} from "./geometry";
import { moveTile, placeTiles, positionsOf } from "./placement";

describe("grid geometry", () => {
  it.each([
    [700, 6, 110],
    [1400, 12, 109],
    [4000, 12, 115],
    [1072, 10, 100],
    [856, 8, 100],
    [424, 4, 100],
    [423, 3, 115],
    [300, 3, 94],
  ])("a container %i px wide: %i columns of %i px", (width, columns, tileSize) => {
    expect(gridGeometry(width)).toEqual({ columns, tileSize });
  });

  it("draws a logical cell in reading order and reads it back", () => {
    expect(screenCell({ col: 11, row: 0 }, 6)).toEqual({ col: 5, row: 1 });
    expect(logicalCell({ col: 0, row: 1 }, 6)).toEqual({ col: 6, row: 0 });
    expect(screenCell({ col: 2, row: 3 }, 12)).toEqual({ col: 2, row: 3 });
    for (const columns of [3, 4, 6, 8, 10, 12]) {
      const cell: Cell = { col: 7, row: 2 };
      expect(logicalCell(screenCell(cell, columns), columns)).toEqual(cell);
    }
  });

  it("finds the cell under the pointer in the centred grid, and none outside it", () => {
    // Six columns of 100 px with 8 px gaps are 640 px wide: 30 px of inset each side in 700.
    const box = { left: 50, top: 200, width: 700 };
    const geometry = { columns: 6, tileSize: 100 };
    expect(cellAtPoint(50 + 30 + 1, 200 + 1, box, geometry, 0)).toEqual({ col: 0, row: 0 });
    expect(cellAtPoint(50 + 30 + 108 * 5 + 99, 200 + 108 + 5, box, geometry, 2)).toEqual({
      col: 5,
      row: 3,
    });
    expect(cellAtPoint(50 + 29, 250, box, geometry, 0)).toBeNull();
    expect(cellAtPoint(50 + 30 + 108 * 6, 250, box, geometry, 0)).toBeNull();
    expect(cellAtPoint(100, 199, box, geometry, 0)).toBeNull();
  });

  it.each([
    ["no tiles", [], null, { first: 0, last: 2 }],
    ["tiles on rows 0 to 3", [0, 1, 3], null, { first: 0, last: 4 }],
    ["tiles from row 2", [2, 5], null, { first: 2, last: 6 }],
    ["fullscreen fills the window", [0, 1], 1000, { first: 0, last: 8 }],
    ["fullscreen counts from the first row", [3], 500, { first: 3, last: 6 }],
  ])("rows drawn with %s", (_, rows, height, expected) => {
    // A tile of 100 px and its gap take 108 px: (1000 - 8) / 108 gives 9 rows.
    expect(drawnRows(rows, 100, height)).toEqual(expected);
  });
});

describe("placing tiles", () => {
  const at = (activityId: number, col: number, row: number) => ({ activityId, col, row });

  it("keeps saved cells and moves a second claim on a cell to the next free one", () => {
    const { cells, missing } = placeTiles([1, 2, 3], [at(1, 0, 0), at(2, 0, 0), at(3, 1, 0)]);
    expect(Object.fromEntries(cells)).toEqual({
      1: { col: 0, row: 0 },
      2: { col: 1, row: 0 },
      3: { col: 2, row: 0 },
    });
    expect(missing).toEqual([]);
  });

  it("steps from column 11 to column 0 of the next row, and clamps what is off the grid", () => {
    const { cells } = placeTiles([1, 2, 3], [at(1, 11, 0), at(2, 11, 0), at(3, 40, -2)]);
    expect(cells.get(2)).toEqual({ col: 0, row: 1 });
    // 3 is clamped to (11, 0), held by 1; (0, 1) is held by 2.
    expect(cells.get(3)).toEqual({ col: 1, row: 1 });
  });

  it("places activities without a position after the last taken cell, in the store's order", () => {
    const { cells, missing } = placeTiles([5, 1, 6, 2], [at(1, 3, 1), at(2, 0, 0)]);
    expect(missing).toEqual([5, 6]);
    expect(cells.get(5)).toEqual({ col: 4, row: 1 });
    expect(cells.get(6)).toEqual({ col: 5, row: 1 });
    expect([...cells.keys()]).toEqual([5, 1, 6, 2]);
  });

  it("starts at the first cell when nothing is saved, and drops positions of others", () => {
    const placed = placeTiles([7, 8], [at(99, 0, 0)]);
    expect(positionsOf(placed.cells)).toEqual([at(7, 0, 0), at(8, 1, 0)]);
  });
});

describe("moving a tile", () => {
  const cells = new Map<number, Cell>([
    [1, { col: 0, row: 0 }],
    [2, { col: 1, row: 0 }],
    [3, { col: 2, row: 0 }],
  ]);

  it("moves to an empty cell without touching the others", () => {
    const moved = moveTile(cells, 1, { col: 6, row: 0 });
    expect(Object.fromEntries(moved)).toEqual({
      1: { col: 6, row: 0 },
      2: { col: 1, row: 0 },
      3: { col: 2, row: 0 },
    });
  });

  it("swaps with the tile that held the cell", () => {
    const moved = moveTile(cells, 1, { col: 2, row: 0 });
    expect(moved.get(1)).toEqual({ col: 2, row: 0 });
    expect(moved.get(3)).toEqual({ col: 0, row: 0 });
    expect(moved.get(2)).toEqual({ col: 1, row: 0 });
  });

  it("leaves the layout as it was when dropped on its own cell", () => {
    expect(moveTile(cells, 2, { col: 1, row: 0 })).toEqual(cells);
  });

  it("saves logical column 6 of row 0 for screen column 0 of row 1 on six columns", () => {
    const moved = moveTile(cells, 3, logicalCell({ col: 0, row: 1 }, 6));
    expect(positionsOf(moved)).toContainEqual({ activityId: 3, col: 6, row: 0 });
  });
});
