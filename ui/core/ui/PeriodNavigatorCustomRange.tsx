import { CalendarDays } from "lucide-react";
import { useState } from "react";
import { DayPicker, labelDayButton } from "react-day-picker";
import "react-day-picker/style.css";
import "./PeriodNavigatorCustomRange.css";
import { formatDayShortMonth } from "../locale/format";
import { weekStartDay as localeWeekStart } from "../locale/weekStart";
import { cx } from "./cx";
import { Popover, PopoverContent, PopoverTrigger } from "./Popover";
import { FOCUS_RING } from "./styles";

// The period bar's date label in custom mode: a first and a last day, each chosen on a
// calendar. Only the statistics screen offers custom periods, so the calendar loads with it.

type WeekDay = 0 | 1 | 2 | 3 | 4 | 5 | 6;

interface DayButtonProps {
  label: "Start" | "End";
  value: Date | null;
  /** The range's other chosen day, marked on this calendar so that the range can be seen. */
  other: Date | null;
  onChange: (day: Date) => void;
  weekStart: WeekDay;
}

function DayButton({ label, value, other, onChange, weekStart }: DayButtonProps) {
  const [open, setOpen] = useState(false);
  const shown = value ? formatDayShortMonth(value) : null;
  const otherName = label === "Start" ? "chosen end" : "chosen start";
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          aria-label={shown ? `${label}: ${shown}` : label}
          className={cx(
            "inline-flex h-8 items-center gap-1.5 rounded-md border border-field-line bg-page px-2.5 text-sm transition-colors hover:bg-neutral-100 dark:hover:bg-neutral-800",
            FOCUS_RING,
          )}
        >
          <CalendarDays className="size-4 text-muted" aria-hidden />
          {shown ?? <span className="text-muted">{label}</span>}
        </button>
      </PopoverTrigger>
      <PopoverContent className="hl-calendar p-2">
        <DayPicker
          mode="single"
          required={false}
          autoFocus
          weekStartsOn={weekStart}
          selected={value ?? undefined}
          defaultMonth={value ?? other ?? undefined}
          modifiers={{ other: other ?? false }}
          modifiersClassNames={{ other: "hl-calendar-other" }}
          labels={{
            labelDayButton: (date, modifiers, options, dateLib) => {
              const text = labelDayButton(date, modifiers, options, dateLib);
              return modifiers.other ? `${text}, ${otherName}` : text;
            },
          }}
          onSelect={(day: Date | undefined) => {
            if (!day) return;
            onChange(day);
            setOpen(false);
          }}
        />
      </PopoverContent>
    </Popover>
  );
}

export interface PeriodNavigatorCustomRangeProps {
  start: Date | null;
  end: Date | null;
  onStartChange: (day: Date) => void;
  onEndChange: (day: Date) => void;
  weekStartDay?: number;
}

export function PeriodNavigatorCustomRange({
  start,
  end,
  onStartChange,
  onEndChange,
  weekStartDay,
}: PeriodNavigatorCustomRangeProps) {
  const weekStart = (((weekStartDay ?? localeWeekStart()) % 7) + 7) % 7;
  return (
    <div className="flex items-center gap-2 px-1">
      <DayButton
        label="Start"
        value={start}
        other={end}
        onChange={onStartChange}
        weekStart={weekStart as WeekDay}
      />
      <span className="text-muted" aria-hidden>
        —
      </span>
      <DayButton
        label="End"
        value={end}
        other={start}
        onChange={onEndChange}
        weekStart={weekStart as WeekDay}
      />
    </div>
  );
}
