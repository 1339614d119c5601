import { Command } from "cmdk";
import { Check, ChevronsUpDown, Search } from "lucide-react";
import { useCallback, useMemo, useRef, useState } from "react";
import { timezoneLabel } from "../core/frame/timezone/timezoneRules";
import { cx } from "../core/ui/cx";
import { Popover, PopoverContent, PopoverTrigger } from "../core/ui/Popover";
import { FOCUS_RING, MUTED_TEXT } from "../core/ui/styles";
import { searchTimezones, TIMEZONE_REGIONS } from "./timezones";

// cmdk marks every row data-disabled="false", so rows here are highlighted by data-selected.
const ROW =
  "flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none select-none data-[selected=true]:bg-neutral-100 dark:data-[selected=true]:bg-neutral-800";
const GROUP =
  "[&_[cmdk-group-heading]]:px-2 [&_[cmdk-group-heading]]:pt-2 [&_[cmdk-group-heading]]:pb-1 [&_[cmdk-group-heading]]:text-xs [&_[cmdk-group-heading]]:font-medium [&_[cmdk-group-heading]]:text-muted";

interface TimezoneListProps {
  value: string;
  onChoose: (zone: string) => void;
}

/** The search field and the zones by region; mounted while the pop-over is open. */
function TimezoneList({ value, onChoose }: TimezoneListProps) {
  const [query, setQuery] = useState("");
  const list = useRef<HTMLDivElement | null>(null);
  const regions = useMemo(() => searchTimezones(query), [query]);
  // The offsets are read once per opening, not per key typed.
  const labels = useMemo(
    () =>
      new Map(
        TIMEZONE_REGIONS.flatMap((region) => region.zones).map((zone) => [
          zone,
          timezoneLabel(zone),
        ]),
      ),
    [],
  );
  // The chosen zone is in view when the list opens, once cmdk has marked it.
  const showChosen = useCallback((element: HTMLDivElement | null) => {
    list.current = element;
    if (!element) return;
    const frame = requestAnimationFrame(() => {
      element.querySelector('[aria-selected="true"]')?.scrollIntoView({ block: "nearest" });
    });
    return () => {
      cancelAnimationFrame(frame);
    };
  }, []);
  // A new search shows its matches from the first region's name on.
  const search = (text: string) => {
    setQuery(text);
    if (list.current) list.current.scrollTop = 0;
  };

  return (
    <Command shouldFilter={false} loop label="Timezones" defaultValue={value}>
      <div className="flex items-center gap-2 border-b border-line px-3">
        <Search className="size-4 shrink-0 text-neutral-400" aria-hidden />
        <Command.Input
          value={query}
          onValueChange={search}
          placeholder="Search timezone..."
          className="h-10 w-full bg-transparent text-sm outline-none placeholder:text-neutral-400 dark:placeholder:text-neutral-500"
        />
      </div>
      <Command.List ref={showChosen} className="max-h-72 overflow-y-auto p-1">
        {regions.map((region) => (
          <Command.Group key={region.name} heading={region.name} className={GROUP}>
            {region.zones.map((zone) => (
              <Command.Item
                key={zone}
                value={zone}
                className={ROW}
                onSelect={() => {
                  onChoose(zone);
                }}
              >
                <Check
                  className={cx("size-4 shrink-0", zone !== value && "invisible")}
                  aria-hidden
                />
                <span className="truncate">{labels.get(zone)}</span>
              </Command.Item>
            ))}
          </Command.Group>
        ))}
        {regions.length === 0 && (
          <p className={cx("px-2 py-6 text-center text-sm", MUTED_TEXT)}>No timezone found.</p>
        )}
      </Command.List>
    </Command>
  );
}

interface TimezoneChooserProps {
  value: string;
  onChange: (zone: string) => void;
  disabled?: boolean;
  /** The id of the element that names the chooser. */
  labelledBy: string;
}

/** A button showing the chosen zone; it opens a searchable list of the zones by region. */
export function TimezoneChooser({ value, onChange, disabled, labelledBy }: TimezoneChooserProps) {
  const [open, setOpen] = useState(false);
  const valueId = `${labelledBy}-value`;
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          role="combobox"
          aria-expanded={open}
          aria-haspopup="listbox"
          aria-labelledby={`${labelledBy} ${valueId}`}
          disabled={disabled}
          className={cx(
            "flex h-9 w-full max-w-sm items-center gap-2 rounded-md border border-field-line bg-page px-3 text-left text-sm hover:bg-neutral-50 disabled:cursor-not-allowed disabled:opacity-60 dark:hover:bg-neutral-900",
            FOCUS_RING,
          )}
        >
          <span id={valueId} className="flex-1 truncate">
            {timezoneLabel(value)}
          </span>
          <ChevronsUpDown className="size-4 shrink-0 opacity-50" aria-hidden />
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-[var(--radix-popover-trigger-width)] min-w-72 p-0">
        <TimezoneList
          value={value}
          onChoose={(zone) => {
            setOpen(false);
            onChange(zone);
          }}
        />
      </PopoverContent>
    </Popover>
  );
}
