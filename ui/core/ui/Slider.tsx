import * as RadixSlider from "@radix-ui/react-slider";
import { cx } from "./cx";
import { FOCUS_RING } from "./styles";

interface SliderProps {
  value: number;
  onValueChange: (value: number) => void;
  min: number;
  max: number;
  step?: number;
  disabled?: boolean;
  /** Names the thumb, which is what assistive technology reads as the slider. */
  label: string;
  /** Read instead of the bare number ("5 minutes", say). */
  valueText?: string;
  className?: string;
}

/** A one-thumb slider; the arrow keys, Page Up/Down, Home and End move it. */
export function Slider({
  value,
  onValueChange,
  min,
  max,
  step = 1,
  disabled = false,
  label,
  valueText,
  className,
}: SliderProps) {
  return (
    <RadixSlider.Root
      value={[value]}
      min={min}
      max={max}
      step={step}
      disabled={disabled}
      onValueChange={([next]) => {
        if (next !== undefined) onValueChange(next);
      }}
      className={cx(
        "relative flex h-5 w-full touch-none items-center select-none data-[disabled]:opacity-50",
        className,
      )}
    >
      <RadixSlider.Track className="relative h-1.5 grow overflow-hidden rounded-full bg-neutral-200 dark:bg-neutral-800">
        <RadixSlider.Range className="absolute h-full bg-neutral-900 dark:bg-white" />
      </RadixSlider.Track>
      <RadixSlider.Thumb
        aria-label={label}
        aria-valuetext={valueText}
        className={cx(
          "block size-4 rounded-full border-2 border-neutral-900 bg-white shadow transition-colors dark:border-white dark:bg-neutral-950",
          FOCUS_RING,
        )}
      />
    </RadixSlider.Root>
  );
}
