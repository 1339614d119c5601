import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { Area } from "../../core/records";
import { cx } from "../../core/ui/cx";
import {
  angleFromTop,
  boundaryAngles,
  dragBoundary,
  fullRingPath,
  ringSegments,
  segmentPath,
} from "../rings/ringGeometry";
import { areaColor, UNKNOWN_AREA_COLOR } from "../../catalogue/areaColor";
import type { AssignmentRow } from "./formState";

const SIZE = 200;
const CENTRE = SIZE / 2;
const OUTER = 90;
const INNER = 55;
const GRAB_OUTER = 95;
const GRAB_WIDTH = 16;
const WHOLE = 99.9;

interface AreaSplitEditorProps {
  rows: readonly AssignmentRow[];
  areas: readonly Area[];
  /** Every row's value after a handle is let go; the values are written as they are. */
  onCommit: (values: number[]) => void;
}

function point(radius: number, deg: number) {
  const rad = (deg * Math.PI) / 180;
  return { x: CENTRE + radius * Math.cos(rad), y: CENTRE + radius * Math.sin(rad) };
}

/**
 * The split as a ring whose boundaries can be dragged: moving the handle between two rows
 * shifts points between those two only. The handles also take the arrow keys.
 */
export function AreaSplitEditor({ rows, areas, onCommit }: AreaSplitEditorProps) {
  const [local, setLocal] = useState<number[] | null>(null);
  const [dragging, setDragging] = useState<number | null>(null);
  const [hover, setHover] = useState<{ row: number; x: number; y: number } | null>(null);
  const svg = useRef<SVGSVGElement>(null);

  const stored = rows.map((row) => row.percentage);
  const values = local ?? stored;
  const named = rows.map((row) => {
    const area = areas.find((candidate) => candidate.id === row.area_id);
    return {
      name: area?.name ?? "Unknown area",
      color: area ? areaColor(area) : UNKNOWN_AREA_COLOR,
    };
  });
  // Drawn in row order; a row at 0 takes no room.
  const drawn = rows.map((_, index) => values[index] ?? 0);
  const whole = drawn.length === 1 && (drawn[0] ?? 0) >= WHOLE;
  const segments = ringSegments(drawn);
  const boundaries = boundaryAngles(drawn);

  const commit = () => {
    if (local && local.some((value, index) => value !== stored[index])) onCommit(local);
    setLocal(null);
    setDragging(null);
  };

  const pointerAngle = (event: PointerEvent) => {
    const box = svg.current?.getBoundingClientRect();
    if (!box) return null;
    const scale = box.width / SIZE;
    return angleFromTop(
      (event.clientX - box.left) / scale - CENTRE,
      (event.clientY - box.top) / scale - CENTRE,
    );
  };

  const onMove = (event: PointerEvent<SVGSVGElement>) => {
    if (dragging === null) return;
    const angle = pointerAngle(event);
    if (angle === null) return;
    const [first, second] = dragBoundary(values, dragging, angle);
    const next = [...values];
    next[dragging] = first;
    next[dragging + 1] = second;
    setLocal(next);
  };

  const onKey = (event: KeyboardEvent, index: number) => {
    const step = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const first = stored[index] ?? 0;
    const second = stored[index + 1] ?? 0;
    const moved = Math.min(first + second - 1, Math.max(1, first + step));
    if (moved === first) return;
    const next = [...stored];
    next[index] = moved;
    next[index + 1] = first + second - moved;
    onCommit(next);
  };

  const hovered = hover === null ? undefined : named[hover.row];

  return (
    <div className="relative mx-auto size-[200px] select-none">
      <svg
        ref={svg}
        width={SIZE}
        height={SIZE}
        viewBox={`0 0 ${SIZE} ${SIZE}`}
        className="touch-none"
        onPointerMove={onMove}
        onPointerUp={commit}
        onPointerLeave={() => {
          setHover(null);
          if (dragging !== null) commit();
        }}
      >
        {rows.map((row, index) => {
          const area = named[index];
          const segment = segments[index];
          if (!area || !segment || (values[index] ?? 0) <= 0) return null;
          return (
            <path
              key={`${String(row.area_id)}-${String(index)}`}
              d={
                whole
                  ? fullRingPath(CENTRE, CENTRE, OUTER, INNER)
                  : segmentPath(CENTRE, CENTRE, OUTER, INNER, segment)
              }
              fillRule="evenodd"
              fill={area.color}
              className="transition-opacity"
              opacity={hover !== null && hover.row !== index ? 0.6 : 1}
              onPointerMove={(event) => {
                const box = svg.current?.getBoundingClientRect();
                if (!box) return;
                setHover({ row: index, x: event.clientX - box.left, y: event.clientY - box.top });
              }}
              onPointerLeave={() => {
                setHover(null);
              }}
            />
          );
        })}
        {boundaries.map((deg, index) => {
          const from = point(INNER, deg);
          const to = point(GRAB_OUTER, deg);
          const knob = point((INNER + OUTER) / 2, deg);
          const first = named[index]?.name ?? "one area";
          const second = named[index + 1]?.name ?? "the next";
          return (
            <g
              key={index}
              role="slider"
              tabIndex={0}
              aria-label={`Split between ${first} and ${second}`}
              aria-valuemin={1}
              aria-valuemax={(stored[index] ?? 0) + (stored[index + 1] ?? 0) - 1}
              aria-valuenow={values[index] ?? 0}
              aria-valuetext={`${first} ${values[index] ?? 0}%, ${second} ${values[index + 1] ?? 0}%`}
              className="group cursor-ew-resize outline-none"
              onPointerDown={(event) => {
                event.preventDefault();
                setHover(null);
                setDragging(index);
              }}
              onKeyDown={(event) => {
                onKey(event, index);
              }}
            >
              <line
                x1={from.x}
                y1={from.y}
                x2={to.x}
                y2={to.y}
                stroke="transparent"
                strokeWidth={GRAB_WIDTH}
              />
              <circle
                cx={knob.x}
                cy={knob.y}
                r={7}
                className={cx(
                  "fill-white stroke-focus opacity-0 group-focus-visible:opacity-100",
                  dragging === index && "opacity-100",
                )}
                strokeWidth={2}
              />
            </g>
          );
        })}
      </svg>
      {hovered && hover && dragging === null && (
        <div
          className="pointer-events-none absolute z-10 flex items-center gap-1.5 rounded-md bg-neutral-900 px-2 py-1 text-xs whitespace-nowrap text-white shadow dark:bg-neutral-100 dark:text-neutral-900"
          style={{ left: hover.x + 12, top: hover.y + 12 }}
        >
          <span
            className="size-2 rounded-full"
            style={{ backgroundColor: hovered.color }}
            aria-hidden
          />
          {hovered.name}
          <span className="font-semibold">{values[hover.row] ?? 0}%</span>
        </div>
      )}
    </div>
  );
}
