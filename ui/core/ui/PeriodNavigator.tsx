import * as RadixMenu from "@radix-ui/react-dropdown-menu";
import { ChevronDown, ChevronLeft, ChevronRight, Maximize2 } from "lucide-react";
import { type KeyboardEvent, type ReactNode } from "react";
import { weekStartDay as localeWeekStart } from "../locale/weekStart";
import { Button } from "./Button";
import { cx } from "./cx";
import {
  HISTORY_PERIOD_MODES,
  MODE_LABELS,
  TODAY_LABELS,
  dateLabel,
  type PeriodMode,
} from "./PeriodNavigatorLabel";
import { FOCUS_RING, MENU_ITEM, SURFACE } from "./styles";
import { Tooltip } from "./Tooltip";
import { tourAnchor, type TourAnchor } from "./tourAnchors";
import { useMenuFocusReturn } from "./useMenuFocusReturn";

export type { PeriodMode } from "./PeriodNavigatorLabel";

export interface PeriodNavigatorProps {
  date: Date;
  mode: PeriodMode;
  onPrevious: () => void;
  onNext: () => void;
  onToday: () => void;
  onModeChange: (mode: PeriodMode) => void;
  nextDisabled: boolean;
  todayDisabled: boolean;
  hideModeSwitcher?: boolean;
  /** Offered in the bar when given. */
  onFullscreen?: () => void;
  /** The modes the pill offers; the history's four unless given. */
  modes?: readonly PeriodMode[];
  /** Stands in place of the date in custom mode. */
  customLabel?: ReactNode;
  /** Controls at the right end of the bar. */
  extra?: ReactNode;
  weekStartDay?: number;
  tour?: TourAnchor;
}

const STEP_NAMES: Record<PeriodMode, string> = {
  day: "day",
  week: "week",
  month: "month",
  quarter: "quarter",
  year: "year",
  custom: "period",
};

/** Left and right move through the pill's choices too, since they may stand in a row. */
function moveAlongRow(event: KeyboardEvent<HTMLDivElement>) {
  const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
  if (step === 0) return;
  const items = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="menuitemradio"]')];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const next = items[(at + step + items.length) % items.length];
  if (!next) return;
  event.preventDefault();
  next.focus();
}

function ModePill({
  mode,
  modes,
  onModeChange,
}: {
  mode: PeriodMode;
  modes: readonly PeriodMode[];
  onModeChange: (mode: PeriodMode) => void;
}) {
  const focusReturn = useMenuFocusReturn();
  return (
    <RadixMenu.Root modal={false}>
      <RadixMenu.Trigger
        aria-label={`Period: ${MODE_LABELS[mode]}`}
        className={cx(
          "inline-flex h-8 items-center gap-1 rounded-full bg-neutral-100 px-3 text-sm font-medium text-neutral-900 transition-colors hover:bg-neutral-200 dark:bg-neutral-800 dark:text-neutral-100 dark:hover:bg-neutral-700",
          FOCUS_RING,
        )}
      >
        {MODE_LABELS[mode]}
        <ChevronDown className="size-3.5 opacity-60" aria-hidden />
      </RadixMenu.Trigger>
      <RadixMenu.Portal>
        <RadixMenu.Content
          {...focusReturn}
          sideOffset={6}
          align="start"
          loop
          onKeyDown={moveAlongRow}
          className={cx(
            SURFACE,
            "z-50 gap-1 rounded-lg p-1",
            modes.length > 4 ? "grid grid-cols-3" : "flex",
          )}
        >
          <RadixMenu.RadioGroup
            value={mode}
            onValueChange={(value) => {
              const chosen = modes.find((candidate) => candidate === value);
              if (chosen) onModeChange(chosen);
            }}
            className="contents"
          >
            {modes.map((offered) => (
              <RadixMenu.RadioItem
                key={offered}
                value={offered}
                className={cx(
                  MENU_ITEM,
                  "justify-center px-3 data-[state=checked]:bg-neutral-900 data-[state=checked]:text-white dark:data-[state=checked]:bg-white dark:data-[state=checked]:text-neutral-900",
                )}
              >
                {MODE_LABELS[offered]}
              </RadixMenu.RadioItem>
            ))}
          </RadixMenu.RadioGroup>
        </RadixMenu.Content>
      </RadixMenu.Portal>
    </RadixMenu.Root>
  );
}

function DateLabelText({
  date,
  mode,
  weekStart,
}: {
  date: Date;
  mode: PeriodMode;
  weekStart: number;
}) {
  const label = dateLabel(date, mode, weekStart);
  if (!label) return null;
  return (
    <span className="truncate">
      {label.lead && <strong className="font-semibold">{label.lead} </strong>}
      {label.rest}
    </span>
  );
}

/** The period bar of the history and statistics screens. It stays at the top while the page scrolls. */
export function PeriodNavigator({
  date,
  mode,
  onPrevious,
  onNext,
  onToday,
  onModeChange,
  nextDisabled,
  todayDisabled,
  hideModeSwitcher = false,
  onFullscreen,
  modes = HISTORY_PERIOD_MODES,
  customLabel,
  extra,
  weekStartDay,
  tour,
}: PeriodNavigatorProps) {
  const weekStart = weekStartDay ?? localeWeekStart();
  const custom = mode === "custom";
  const todayLabel = TODAY_LABELS[mode];
  const step = STEP_NAMES[mode];

  let label: ReactNode;
  if (custom) {
    label = customLabel;
  } else if (todayDisabled || todayLabel === null) {
    label = (
      <span className="flex min-w-0 items-center px-2 text-sm">
        <DateLabelText date={date} mode={mode} weekStart={weekStart} />
      </span>
    );
  } else {
    label = (
      <button
        type="button"
        onClick={onToday}
        className={cx(
          "flex h-8 min-w-0 items-center gap-2 rounded-md px-2 text-sm transition-colors hover:bg-neutral-100 dark:hover:bg-neutral-800",
          FOCUS_RING,
        )}
      >
        <DateLabelText date={date} mode={mode} weekStart={weekStart} />
        <span className="shrink-0 rounded-full bg-blue-50 px-2 py-0.5 text-xs font-medium text-blue-700 dark:bg-blue-950 dark:text-blue-300">
          {todayLabel}
        </span>
      </button>
    );
  }

  return (
    <nav
      aria-label="Period"
      className="sticky top-0 z-20 -mx-2 mb-4 flex min-h-12 items-center gap-1 bg-page px-2 py-2"
      {...(tour && tourAnchor(tour))}
    >
      {!custom && (
        <Button variant="ghost" size="icon" aria-label={`Previous ${step}`} onClick={onPrevious}>
          <ChevronLeft className="size-4" aria-hidden />
        </Button>
      )}
      {!hideModeSwitcher && <ModePill mode={mode} modes={modes} onModeChange={onModeChange} />}
      <div className="flex min-w-0 items-center">{label}</div>
      {!custom && (
        <Button
          variant="ghost"
          size="icon"
          aria-label={`Next ${step}`}
          disabled={nextDisabled}
          onClick={onNext}
        >
          <ChevronRight className="size-4" aria-hidden />
        </Button>
      )}
      {onFullscreen && (
        <Tooltip content="Fullscreen">
          <Button variant="ghost" size="icon" aria-label="Fullscreen" onClick={onFullscreen}>
            <Maximize2 className="size-4" aria-hidden />
          </Button>
        </Tooltip>
      )}
      {extra && <div className="ml-auto flex items-center gap-2">{extra}</div>}
    </nav>
  );
}
