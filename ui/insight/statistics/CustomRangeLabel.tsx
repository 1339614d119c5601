import { CalendarDays } from "lucide-react";
import { useState } from "react";
import { DayPicker, type ClassNames } from "react-day-picker";
import { formatDayShortMonth } from "../../core/locale/format";
import { buttonClass } from "../../core/ui/Button";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/Popover";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";

// The calendar drawn with the app's own classes, in both themes.
const CALENDAR_CLASSES: Partial<ClassNames> = {
  root: "relative text-sm",
  months: "flex flex-col",
  month: "flex flex-col gap-2",
  month_caption: "flex h-8 items-center px-1 font-semibold",
  nav: "absolute top-0 right-0 flex h-8 items-center gap-1",
  button_previous: cx(buttonClass("ghost", "icon"), "size-7"),
  button_next: cx(buttonClass("ghost", "icon"), "size-7"),
  chevron: "size-4 fill-current",
  month_grid: "border-collapse",
  weekday: cx("size-9 text-xs font-normal", MUTED_TEXT),
  day: "size-9 p-0 text-center",
  day_button: cx(
    "size-9 rounded-md tabular-nums hover:bg-neutral-100 dark:hover:bg-neutral-800",
    FOCUS_RING,
  ),
  selected:
    "[&>button]:bg-neutral-900 [&>button]:text-white [&>button]:hover:bg-neutral-800 dark:[&>button]:bg-white dark:[&>button]:text-neutral-900 dark:[&>button]:hover:bg-neutral-200",
  today: "font-bold underline underline-offset-4",
  outside: "opacity-40",
  disabled: "opacity-40",
};

interface DateButtonProps {
  label: "Start" | "End";
  value: Date | null;
  onChange: (date: Date) => void;
  weekStartDay: number;
}

/** A button that shows its day (or its name before one is chosen) and opens a calendar. */
function DateButton({ label, value, onChange, weekStartDay }: DateButtonProps) {
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger
        className={buttonClass("outline", "sm")}
        aria-label={value ? `${label}: ${formatDayShortMonth(value)}` : label}
      >
        <CalendarDays className="size-4" aria-hidden />
        {value ? formatDayShortMonth(value) : label}
      </PopoverTrigger>
      <PopoverContent align="center" aria-label={`${label} date`}>
        <DayPicker
          mode="single"
          required
          selected={value ?? undefined}
          defaultMonth={value ?? new Date()}
          weekStartsOn={(((weekStartDay % 7) + 7) % 7) as 0 | 1 | 2 | 3 | 4 | 5 | 6}
          autoFocus
          classNames={CALENDAR_CLASSES}
          onSelect={(date) => {
            onChange(date);
            setOpen(false);
          }}
        />
      </PopoverContent>
    </Popover>
  );
}

interface CustomRangeLabelProps {
  start: Date | null;
  end: Date | null;
  onStartChange: (date: Date) => void;
  onEndChange: (date: Date) => void;
  weekStartDay: number;
}

/**
 * The custom range's label: "Start" — "End", each choosing one day. The range is sent as
 * chosen, also when its start lies after its end.
 */
export function CustomRangeLabel({
  start,
  end,
  onStartChange,
  onEndChange,
  weekStartDay,
}: CustomRangeLabelProps) {
  return (
    <span className="flex items-center gap-2">
      <DateButton
        label="Start"
        value={start}
        onChange={onStartChange}
        weekStartDay={weekStartDay}
      />
      <span aria-hidden className={MUTED_TEXT}>
        —
      </span>
      <DateButton label="End" value={end} onChange={onEndChange} weekStartDay={weekStartDay} />
    </span>
  );
}
