import { useRef, type KeyboardEvent } from "react";
import { cx } from "./cx";

interface ColorSwatchesProps {
  colors: readonly string[];
  /** The chosen colour; none ringed when it is not among `colors`. */
  value: string | null;
  onChange: (color: string) => void;
  /** Names the group ("Color", say). */
  label: string;
  /** Swatches per row; the arrow keys move by rows too. */
  columns?: number;
}

/**
 * A grid of colour swatches, one of them chosen (ringed). One Tab stop: the arrow keys, Home and
 * End move between swatches and choose, as in any radio group.
 */
export function ColorSwatches({
  colors,
  value,
  onChange,
  label,
  columns = 10,
}: ColorSwatchesProps) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const chosen = value === null ? -1 : colors.indexOf(value);
  const tabStop = chosen === -1 ? 0 : chosen;

  const move = (event: KeyboardEvent, from: number) => {
    const last = colors.length - 1;
    const target = {
      ArrowRight: Math.min(last, from + 1),
      ArrowLeft: Math.max(0, from - 1),
      ArrowDown: Math.min(last, from + columns),
      ArrowUp: Math.max(0, from - columns),
      Home: 0,
      End: last,
    }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    const color = colors[target];
    if (color === undefined) return;
    onChange(color);
    buttons.current[target]?.focus();
  };

  return (
    <div
      role="radiogroup"
      aria-label={label}
      className="grid gap-2"
      style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}
    >
      {colors.map((color, index) => (
        <button
          key={color}
          ref={(element) => {
            buttons.current[index] = element;
          }}
          type="button"
          role="radio"
          aria-checked={index === chosen}
          aria-label={`Select color ${color}`}
          title={color}
          tabIndex={index === tabStop ? 0 : -1}
          onClick={() => {
            onChange(color);
          }}
          onKeyDown={(event) => {
            move(event, index);
          }}
          className={cx(
            "aspect-square w-full max-w-8 rounded-full border border-black/10 transition-transform hover:scale-110 dark:border-white/10",
            "outline-none focus-visible:ring-2 focus-visible:ring-focus focus-visible:ring-offset-2 focus-visible:ring-offset-surface",
            index === chosen &&
              "ring-2 ring-neutral-900 ring-offset-2 ring-offset-surface dark:ring-white",
          )}
          style={{ backgroundColor: color }}
        />
      ))}
    </div>
  );
}
