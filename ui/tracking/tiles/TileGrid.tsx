import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";
import type { Activity, TilePosition } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { activityTileAnchor } from "../../core/ui/tourAnchors";
import { ActivityGlyph } from "../parts/ActivityGlyph";
import { NoActivities } from "../parts/NoActivities";
import { ActivityTile, type MoveDirection } from "./ActivityTile";
import {
  GAP,
  INITIAL_GEOMETRY,
  drawnRows,
  gridGeometry,
  logicalCell,
  screenCell,
  type Cell,
  type GridGeometry,
} from "./geometry";
import { moveTile, placeTiles, positionsOf } from "./placement";
import { useTileDrag, type GridLayout } from "./useTileDrag";

interface TileGridProps {
  /** The activities as the screen prepared them (period totals and goals); trackable ones show. */
  activities: readonly Activity[];
  runningActivityId: number | null;
  runningStart: number | null;
  today: string;
  fullscreen: boolean;
  onPress: (activityId: number) => void;
}

const STEP: Record<MoveDirection, Cell> = {
  up: { col: 0, row: -1 },
  down: { col: 0, row: 1 },
  left: { col: -1, row: 0 },
  right: { col: 1, row: 0 },
};

const saveFailed = (error: unknown) => {
  console.error("Failed to save tile positions:", error);
};

/** Follows the container's width (at most once a frame) and, in fullscreen, the window height. */
function useGridGeometry(containerRef: RefObject<HTMLElement | null>) {
  const [geometry, setGeometry] = useState<GridGeometry>(INITIAL_GEOMETRY);
  const [windowHeight, setWindowHeight] = useState(() => window.innerHeight);
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    let frame: number | null = null;
    const measure = () => {
      frame = null;
      const next = gridGeometry(container.clientWidth);
      setGeometry((current) =>
        current.columns === next.columns && current.tileSize === next.tileSize ? current : next,
      );
      setWindowHeight(window.innerHeight);
    };
    const schedule = () => {
      frame ??= requestAnimationFrame(measure);
    };
    const observer = new ResizeObserver(schedule);
    observer.observe(container);
    window.addEventListener("resize", schedule);
    measure();
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", schedule);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [containerRef]);
  return { geometry, windowHeight };
}

/** The "Tiles" view: trackable activities on a grid the user arranges by dragging. */
export function TileGrid({
  activities,
  runningActivityId,
  runningStart,
  today,
  fullscreen,
  onPress,
}: TileGridProps) {
  const storePositions = useDataStore((state) => state.tilePositions);
  const loaded = useDataStore((state) => state.tilePositionsFetchedAt !== null);
  const containerRef = useRef<HTMLDivElement>(null);
  const gridRef = useRef<HTMLDivElement>(null);
  const ghostRef = useRef<HTMLDivElement>(null);
  const { geometry, windowHeight } = useGridGeometry(containerRef);
  const [announcement, setAnnouncement] = useState("");

  // The grid's own copy: replaced when the store's list changes, set at once by a move.
  const [positions, setPositions] = useState<readonly TilePosition[]>(storePositions);
  const [seenStorePositions, setSeenStorePositions] = useState(storePositions);
  if (seenStorePositions !== storePositions) {
    setSeenStorePositions(storePositions);
    setPositions(storePositions);
  }

  useEffect(() => {
    useDataStore
      .getState()
      .fetchTilePositions()
      .catch((error: unknown) => {
        console.error("Failed to load tile positions:", error);
      });
  }, []);

  const trackable = useMemo(
    () => activities.filter((activity) => activity.trackable),
    [activities],
  );
  const idsKey = trackable.map((activity) => activity.id).join(",");
  const placement = useMemo(
    () => placeTiles(idsKey === "" ? [] : idsKey.split(",").map(Number), positions),
    [idsKey, positions],
  );

  const save = useCallback((next: TilePosition[]) => {
    setPositions(next);
    useDataStore.getState().saveTilePositions(next).catch(saveFailed);
  }, []);

  // Once per visit: activities without a position get one after the last tile, saved once.
  const completedOnce = useRef(false);
  useEffect(() => {
    if (completedOnce.current || !loaded || placement.cells.size === 0) return;
    if (placement.missing.length === 0) return;
    completedOnce.current = true;
    // The placement already draws them there; the store's answer then becomes the grid's copy.
    useDataStore.getState().saveTilePositions(positionsOf(placement.cells)).catch(saveFailed);
  }, [loaded, placement]);

  const { columns, tileSize } = geometry;
  const screenCells = useMemo(() => {
    const cells = new Map<number, Cell>();
    for (const [id, cell] of placement.cells) cells.set(id, screenCell(cell, columns));
    return cells;
  }, [placement, columns]);
  const rows = drawnRows(
    [...screenCells.values()].map((cell) => cell.row),
    tileSize,
    fullscreen ? windowHeight : null,
  );

  const layoutRef = useRef<GridLayout>({ geometry, firstRow: rows.first });
  useEffect(() => {
    layoutRef.current = { geometry, firstRow: rows.first };
  }, [geometry, rows.first]);

  const cellsRef = useRef(placement.cells);
  useEffect(() => {
    cellsRef.current = placement.cells;
  }, [placement]);

  const onDrop = useCallback(
    (id: number, cell: Cell | null) => {
      if (cell === null) return;
      const target = logicalCell(cell, layoutRef.current.geometry.columns);
      save(positionsOf(moveTile(cellsRef.current, id, target)));
    },
    [save],
  );

  const { draggedId, targetCell, onTilePointerDown, pressRefused } = useTileDrag({
    gridRef,
    ghostRef,
    layoutRef,
    onDrop,
  });

  const press = useCallback(
    (id: number) => {
      if (pressRefused()) return;
      onPress(id);
    },
    [onPress, pressRefused],
  );

  const byId = useMemo(
    () => new Map(trackable.map((activity) => [activity.id, activity])),
    [trackable],
  );
  const byIdRef = useRef(byId);
  useEffect(() => {
    byIdRef.current = byId;
  }, [byId]);
  const move = useCallback(
    (id: number, direction: MoveDirection) => {
      const from = cellsRef.current.get(id);
      if (!from) return;
      const cols = layoutRef.current.geometry.columns;
      const here = screenCell(from, cols);
      const there = { col: here.col + STEP[direction].col, row: here.row + STEP[direction].row };
      if (there.col < 0 || there.col >= cols || there.row < 0) return;
      save(positionsOf(moveTile(cellsRef.current, id, logicalCell(there, cols))));
      const name = byIdRef.current.get(id)?.name ?? "";
      setAnnouncement(
        `${name} moved to row ${String(there.row + 1)}, column ${String(there.col + 1)}.`,
      );
    },
    [save],
  );

  if (!loaded) {
    return (
      <div ref={containerRef} className="flex justify-center py-16">
        <p className="animate-pulse text-sm text-muted" role="status">
          Loading...
        </p>
      </div>
    );
  }

  if (trackable.length === 0) {
    return (
      <div ref={containerRef}>
        <NoActivities text="No trackable activities yet." />
      </div>
    );
  }

  const occupied = new Set(
    [...screenCells.values()].map((cell) => `${String(cell.col)}:${String(cell.row)}`),
  );
  const emptyCells: Cell[] = [];
  for (let row = rows.first; row <= rows.last; row += 1) {
    for (let col = 0; col < columns; col += 1) {
      if (!occupied.has(`${String(col)}:${String(row)}`)) emptyCells.push({ col, row });
    }
  }
  const ordered = [...screenCells].sort(([, a], [, b]) => a.row - b.row || a.col - b.col);
  const dragged = draggedId === null ? null : byId.get(draggedId);
  const isTarget = (cell: Cell) =>
    targetCell !== null && targetCell.col === cell.col && targetCell.row === cell.row;

  return (
    <div ref={containerRef}>
      <div
        ref={gridRef}
        role="group"
        aria-label="Activity tiles"
        className="grid justify-center"
        style={{
          gridTemplateColumns: `repeat(${String(columns)}, ${String(tileSize)}px)`,
          gridAutoRows: `${String(tileSize)}px`,
          gap: GAP,
        }}
      >
        {emptyCells.map((cell) => (
          <div
            key={`empty-${String(cell.col)}-${String(cell.row)}`}
            className={
              isTarget(cell)
                ? "rounded-xl border-2 border-dashed border-focus bg-neutral-100 dark:bg-neutral-800"
                : draggedId !== null
                  ? "rounded-xl border border-dashed border-neutral-300 dark:border-neutral-700"
                  : "rounded-xl border border-dashed border-neutral-200 dark:border-neutral-800"
            }
            style={{ gridColumn: cell.col + 1, gridRow: cell.row - rows.first + 1 }}
            aria-hidden
          />
        ))}
        {ordered.map(([id, cell], index) => {
          const activity = byId.get(id);
          if (!activity) return null;
          return (
            <ActivityTile
              key={`${String(id)}-${String(columns)}`}
              activity={activity}
              runningStart={id === runningActivityId ? runningStart : null}
              today={today}
              size={tileSize}
              fullscreen={fullscreen}
              gridColumn={cell.col + 1}
              gridRow={cell.row - rows.first + 1}
              faded={id === draggedId}
              targeted={draggedId !== null && id !== draggedId && isTarget(cell)}
              anchor={index === 0 ? "activity-tile" : activityTileAnchor(id)}
              onPress={press}
              onPointerDown={onTilePointerDown}
              onMove={move}
            />
          );
        })}
      </div>
      <p className="sr-only" aria-live="polite">
        {announcement}
      </p>
      {dragged &&
        createPortal(
          <div
            ref={ghostRef}
            className="pointer-events-none fixed top-0 left-0 z-[60] flex flex-col items-center justify-center gap-1 rounded-xl border border-line bg-surface p-1.5 shadow-xl"
            style={{ width: tileSize, height: tileSize, transform: "translate(-9999px, -9999px)" }}
            aria-hidden
          >
            <ActivityGlyph
              icon={dragged.icon}
              color={dragged.icon_color}
              size={Math.round((32 * tileSize) / 100)}
            />
            <span className="w-full truncate text-center text-sm font-medium">{dragged.name}</span>
          </div>,
          document.body,
        )}
    </div>
  );
}
