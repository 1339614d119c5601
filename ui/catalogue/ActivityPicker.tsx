import { Command } from "cmdk";
import { Activity as ActivityShape, Check, ChevronsUpDown, Search } from "lucide-react";
import { useMemo, useState } from "react";
import { cx } from "../core/ui/cx";
import { Popover, PopoverContent, PopoverTrigger } from "../core/ui/Popover";
import { MUTED_TEXT } from "../core/ui/styles";
import { FOCUS } from "./focusRing.ts";
import { ActivityIcon } from "./ActivityIcon.tsx";
import { activityOptions, nameMatches, type PickableActivity } from "./activityOptions.ts";

export interface ActivityPickerProps {
  activities: readonly PickableActivity[];
  /** The chosen activity's id; null when none is chosen. */
  value: number | null;
  onChange: (id: number | null) => void;
  excludeId?: number | null;
  excludeIds?: readonly number[];
  placeholder?: string;
  emptyText?: string;
  showIcons?: boolean;
  showNone?: boolean;
  trackableOnly?: boolean;
  showCheckmarks?: boolean;
  id?: string;
  className?: string;
  disabled?: boolean;
  "aria-label"?: string;
}

const NO_ICON_COLOR = "#374151";

// cmdk marks every row data-disabled="false", so the kit's menu row (which dims any row that
// carries the attribute) does not fit; rows here are highlighted by data-selected.
const ROW =
  "relative flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none select-none data-[selected=true]:bg-neutral-100 dark:data-[selected=true]:bg-neutral-800";

function Picture({ activity }: { activity: PickableActivity }) {
  if (activity.icon == null || activity.icon === "") {
    return <ActivityShape className="size-4 shrink-0 text-neutral-400" aria-hidden />;
  }
  return (
    <ActivityIcon icon={activity.icon} color={activity.icon_color ?? NO_ICON_COLOR} size={16} />
  );
}

/** A button that opens a filterable list of activities and reports the one chosen. */
export function ActivityPicker({
  activities,
  value,
  onChange,
  excludeId = null,
  excludeIds,
  placeholder = "Select activity...",
  emptyText = "No activities found.",
  showIcons = false,
  showNone = true,
  trackableOnly = false,
  showCheckmarks = true,
  id,
  className,
  disabled = false,
  "aria-label": ariaLabel,
}: ActivityPickerProps) {
  const [open, setOpen] = useState(false);
  const [filter, setFilter] = useState("");
  const options = useMemo(
    () => activityOptions(activities, { excludeId, excludeIds, trackableOnly }),
    [activities, excludeId, excludeIds, trackableOnly],
  );
  const shown = options.filter((activity) => nameMatches(activity.name, filter));
  const selected = value === null ? undefined : activities.find((a) => a.id === value);

  const openChange = (next: boolean) => {
    setOpen(next);
    if (!next) setFilter("");
  };
  const choose = (chosen: number | null) => {
    openChange(false);
    onChange(chosen);
  };
  const check = (on: boolean) =>
    showCheckmarks && <Check className={cx("size-4 shrink-0", !on && "invisible")} aria-hidden />;

  return (
    <Popover modal open={open} onOpenChange={openChange}>
      <PopoverTrigger asChild>
        <button
          id={id}
          type="button"
          role="combobox"
          aria-expanded={open}
          aria-haspopup="listbox"
          aria-label={ariaLabel}
          disabled={disabled}
          className={cx(
            "flex h-9 w-full items-center gap-2 rounded-md border border-neutral-300 bg-white px-3 text-left text-sm hover:bg-neutral-50 disabled:cursor-not-allowed disabled:opacity-60 dark:border-neutral-700 dark:bg-neutral-950 dark:hover:bg-neutral-900",
            FOCUS,
            className,
          )}
        >
          {value === null ? (
            <span className={cx("flex-1 truncate", MUTED_TEXT)}>{placeholder}</span>
          ) : selected === undefined ? (
            <span className="flex-1 truncate">None</span>
          ) : (
            <>
              {showIcons && <Picture activity={selected} />}
              <span className="flex-1 truncate">{selected.name}</span>
            </>
          )}
          <ChevronsUpDown className="size-4 shrink-0 opacity-50" aria-hidden />
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-[var(--radix-popover-trigger-width)] min-w-60 p-0">
        <Command
          shouldFilter={false}
          loop
          label="Activities"
          // The chosen row is the one highlighted when the list opens.
          defaultValue={value === null ? "none" : String(value)}
          className="flex flex-col"
        >
          <div className="flex items-center gap-2 border-b border-neutral-200 px-3 dark:border-neutral-800">
            <Search className="size-4 shrink-0 text-neutral-400" aria-hidden />
            <Command.Input
              value={filter}
              onValueChange={setFilter}
              placeholder="Search activities..."
              className="h-10 w-full bg-transparent text-sm outline-none placeholder:text-neutral-400 dark:placeholder:text-neutral-500"
            />
          </div>
          <Command.List className="max-h-64 overflow-y-auto p-1">
            {showNone && filter.trim() === "" && (
              <Command.Item
                value="none"
                className={ROW}
                onSelect={() => {
                  choose(null);
                }}
              >
                {check(value === null)}
                <span className={MUTED_TEXT}>None</span>
              </Command.Item>
            )}
            {shown.map((activity) => (
              <Command.Item
                key={activity.id}
                value={String(activity.id)}
                className={ROW}
                onSelect={() => {
                  choose(activity.id);
                }}
              >
                {check(activity.id === value)}
                {showIcons && <Picture activity={activity} />}
                <span className="truncate">{activity.name}</span>
              </Command.Item>
            ))}
            {shown.length === 0 && (
              <p className={cx("px-2 py-6 text-center text-sm", MUTED_TEXT)}>{emptyText}</p>
            )}
          </Command.List>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
