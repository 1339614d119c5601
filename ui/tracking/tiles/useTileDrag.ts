import { useCallback, useEffect, useRef, useState, type PointerEvent, type RefObject } from "react";
import { cellAtPoint, type Cell, type GridGeometry } from "./geometry";

/** A mouse drag begins after this many pixels of travel, horizontally or vertically. */
const DRAG_THRESHOLD_PX = 5;
/** A finger holds a tile this long before it drags. */
export const TOUCH_HOLD_MS = 200;
/** A finger that moves this far before the hold is scrolling the page instead. */
const TOUCH_SLOP_PX = 10;
const EDGE_SCROLL_PX = 12;
const EDGE_ZONE_PX = 100;

interface Press {
  id: number;
  pointerId: number;
  touch: boolean;
  startX: number;
  startY: number;
  x: number;
  y: number;
  began: boolean;
  holdTimer: ReturnType<typeof setTimeout> | null;
}

export interface GridLayout {
  geometry: GridGeometry;
  firstRow: number;
}

interface TileDragOptions {
  gridRef: RefObject<HTMLElement | null>;
  ghostRef: RefObject<HTMLElement | null>;
  /** The latest geometry; read on every move, so a resize during a drag is honoured. */
  layoutRef: RefObject<GridLayout>;
  onDrop: (activityId: number, cell: Cell | null) => void;
}

function sameCell(a: Cell | null, b: Cell | null): boolean {
  return a === b || (a !== null && b !== null && a.col === b.col && a.row === b.row);
}

function scrollParent(element: HTMLElement | null): HTMLElement | null {
  for (let at = element?.parentElement ?? null; at; at = at.parentElement) {
    const { overflowY } = getComputedStyle(at);
    if ((overflowY === "auto" || overflowY === "scroll") && at.scrollHeight > at.clientHeight) {
      return at;
    }
  }
  return null;
}

/**
 * Dragging tiles by hand: document-wide pointer listeners (one set per grid), a 5 px threshold
 * for the mouse, a 200 ms hold for a finger, and presses refused for one frame after a drop so
 * that dropping a tile never starts it.
 */
export function useTileDrag({ gridRef, ghostRef, layoutRef, onDrop }: TileDragOptions) {
  const [draggedId, setDraggedId] = useState<number | null>(null);
  const [targetCell, setTargetCell] = useState<Cell | null>(null);
  const press = useRef<Press | null>(null);
  const justDropped = useRef(false);
  const hovered = useRef<Cell | null>(null);
  const startEdgeScroll = useRef<(() => void) | null>(null);
  const onDropRef = useRef(onDrop);
  useEffect(() => {
    onDropRef.current = onDrop;
  }, [onDrop]);

  const cellAt = useCallback(
    (x: number, y: number): Cell | null => {
      const grid = gridRef.current;
      if (!grid) return null;
      const box = grid.getBoundingClientRect();
      if (y > box.bottom || x < box.left || x > box.right) return null;
      const { geometry, firstRow } = layoutRef.current;
      return cellAtPoint(x, y, box, geometry, firstRow);
    },
    [gridRef, layoutRef],
  );

  const follow = useCallback(
    (current: Press) => {
      const ghost = ghostRef.current;
      if (ghost) {
        const half = layoutRef.current.geometry.tileSize / 2;
        ghost.style.transform = `translate(${String(current.x - half)}px, ${String(current.y - half)}px)`;
      }
      const cell = cellAt(current.x, current.y);
      if (!sameCell(cell, hovered.current)) {
        hovered.current = cell;
        setTargetCell(cell);
      }
    },
    [cellAt, ghostRef, layoutRef],
  );

  const finish = useCallback(() => {
    const current = press.current;
    if (current?.holdTimer) clearTimeout(current.holdTimer);
    press.current = null;
    hovered.current = null;
    setDraggedId(null);
    setTargetCell(null);
  }, []);

  const begin = useCallback(
    (current: Press) => {
      current.began = true;
      setDraggedId(current.id);
      // The copy is drawn on the next render; place it once it is there.
      requestAnimationFrame(() => {
        if (press.current === current) follow(current);
      });
    },
    [follow],
  );

  useEffect(() => {
    let scrollFrame: number | null = null;

    const edgeScroll = () => {
      scrollFrame = null;
      const current = press.current;
      if (!current?.began || !current.touch) return;
      const step =
        current.y < EDGE_ZONE_PX
          ? -EDGE_SCROLL_PX
          : current.y > window.innerHeight - EDGE_ZONE_PX
            ? EDGE_SCROLL_PX
            : 0;
      if (step !== 0) {
        const container = scrollParent(gridRef.current);
        if (container) container.scrollBy(0, step);
        else window.scrollBy(0, step);
        follow(current);
      }
      scrollFrame = requestAnimationFrame(edgeScroll);
    };

    const onMove = (event: globalThis.PointerEvent) => {
      const current = press.current;
      if (!current || event.pointerId !== current.pointerId) return;
      current.x = event.clientX;
      current.y = event.clientY;
      const dx = Math.abs(current.x - current.startX);
      const dy = Math.abs(current.y - current.startY);
      if (!current.began) {
        if (current.touch) {
          // Moving before the hold is a scroll of the page.
          if (dx > TOUCH_SLOP_PX || dy > TOUCH_SLOP_PX) finish();
          return;
        }
        if (dx < DRAG_THRESHOLD_PX && dy < DRAG_THRESHOLD_PX) return;
        begin(current);
        return;
      }
      follow(current);
    };

    const onUp = (event: globalThis.PointerEvent) => {
      const current = press.current;
      if (!current || event.pointerId !== current.pointerId) return;
      if (current.began) {
        const cell = cellAt(event.clientX, event.clientY);
        justDropped.current = true;
        requestAnimationFrame(() => {
          justDropped.current = false;
        });
        onDropRef.current(current.id, cell);
      }
      finish();
    };

    const onCancel = (event: globalThis.PointerEvent) => {
      if (press.current?.pointerId === event.pointerId) finish();
    };

    // While a finger holds a tile the page must not scroll under it.
    const onTouchMove = (event: TouchEvent) => {
      if (press.current?.began && press.current.touch) event.preventDefault();
    };

    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && press.current?.began) {
        event.preventDefault();
        finish();
      }
    };

    const onContextMenu = (event: Event) => {
      if (press.current?.touch) event.preventDefault();
    };

    startEdgeScroll.current = () => {
      scrollFrame ??= requestAnimationFrame(edgeScroll);
    };

    document.addEventListener("pointermove", onMove);
    document.addEventListener("pointerup", onUp);
    document.addEventListener("pointercancel", onCancel);
    document.addEventListener("touchmove", onTouchMove, { passive: false });
    document.addEventListener("keydown", onKey, true);
    document.addEventListener("contextmenu", onContextMenu);
    return () => {
      document.removeEventListener("pointermove", onMove);
      document.removeEventListener("pointerup", onUp);
      document.removeEventListener("pointercancel", onCancel);
      document.removeEventListener("touchmove", onTouchMove);
      document.removeEventListener("keydown", onKey, true);
      document.removeEventListener("contextmenu", onContextMenu);
      startEdgeScroll.current = null;
      if (scrollFrame !== null) cancelAnimationFrame(scrollFrame);
      const current = press.current;
      if (current?.holdTimer) clearTimeout(current.holdTimer);
    };
  }, [begin, cellAt, finish, follow, gridRef]);

  const onTilePointerDown = useCallback(
    (id: number, event: PointerEvent<HTMLButtonElement>) => {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      const touch = event.pointerType === "touch";
      const current: Press = {
        id,
        pointerId: event.pointerId,
        touch,
        startX: event.clientX,
        startY: event.clientY,
        x: event.clientX,
        y: event.clientY,
        began: false,
        holdTimer: null,
      };
      if (touch) {
        current.holdTimer = setTimeout(() => {
          current.holdTimer = null;
          if (press.current !== current) return;
          begin(current);
          startEdgeScroll.current?.();
        }, TOUCH_HOLD_MS);
      }
      press.current = current;
    },
    [begin],
  );

  /** Whether a press must be ignored: a drag is under way or ended in this frame. */
  const pressRefused = useCallback(() => justDropped.current || press.current?.began === true, []);

  return { draggedId, targetCell, onTilePointerDown, pressRefused };
}
