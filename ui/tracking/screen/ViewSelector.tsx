import { ArrowDownAZ, CalendarDays, ChevronDown, Layers, LayoutGrid, ListTree } from "lucide-react";
import type { ComponentType } from "react";
import { cx } from "../../core/ui/cx";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { TIME_PERIODS, type TimePeriod, type ViewMode } from "../rules/preferences";

const PERIOD_LABELS: Record<TimePeriod, string> = {
  day: "Day",
  week: "Week",
  month: "Month",
  year: "Year",
};

const VIEWS: Record<ViewMode, { label: string; Glyph: ComponentType<{ className?: string }> }> = {
  tiles: { label: "Tiles", Glyph: LayoutGrid },
  tree: { label: "Tree", Glyph: ListTree },
  areas: { label: "By Area", Glyph: Layers },
  alphabetical: { label: "A-Z", Glyph: ArrowDownAZ },
};

// The ring is drawn inside each half, so that the pill's edge never cuts it.
const HALF =
  "inline-flex h-8 items-center gap-1.5 px-3 text-sm font-medium text-neutral-700 transition-colors hover:bg-neutral-100 hover:text-neutral-900 focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-focus data-[state=open]:bg-neutral-100 data-[state=open]:text-neutral-900 dark:text-neutral-200 dark:hover:bg-neutral-800 dark:hover:text-neutral-100 dark:data-[state=open]:bg-neutral-800 dark:data-[state=open]:text-neutral-100";

interface ViewSelectorProps {
  period: TimePeriod;
  view: ViewMode;
  usesAreas: boolean;
  onPeriod: (period: TimePeriod) => void;
  onView: (view: ViewMode) => void;
}

/** The pill of the page header: the period at the left, the view at the right, each a menu. */
export function ViewSelector({ period, view, usesAreas, onPeriod, onView }: ViewSelectorProps) {
  const views = (Object.keys(VIEWS) as ViewMode[]).filter((mode) => usesAreas || mode !== "areas");
  const { Glyph, label } = VIEWS[view];
  return (
    <div
      className="inline-flex items-stretch rounded-full border border-field-line bg-surface shadow-sm"
      {...tourAnchor("view-selector")}
    >
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger
          className={cx(HALF, "rounded-l-full pl-3.5")}
          aria-label={`Period: ${PERIOD_LABELS[period]}`}
        >
          <CalendarDays className="size-4 text-muted" aria-hidden />
          {PERIOD_LABELS[period]}
          <ChevronDown className="size-3.5 text-muted" aria-hidden />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" className="min-w-32">
          <DropdownMenuRadioGroup
            value={period}
            onValueChange={(value) => {
              onPeriod(value as TimePeriod);
            }}
          >
            {TIME_PERIODS.map((option) => (
              <DropdownMenuRadioItem key={option} value={option}>
                {PERIOD_LABELS[option]}
              </DropdownMenuRadioItem>
            ))}
          </DropdownMenuRadioGroup>
        </DropdownMenuContent>
      </DropdownMenu>
      <span className="my-1.5 w-px bg-line" aria-hidden />
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger
          className={cx(HALF, "rounded-r-full pr-3.5")}
          aria-label={`View: ${label}`}
        >
          <Glyph className="size-4 text-muted" />
          {label}
          <ChevronDown className="size-3.5 text-muted" aria-hidden />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" className="min-w-36">
          <DropdownMenuRadioGroup
            value={view}
            onValueChange={(value) => {
              onView(value as ViewMode);
            }}
          >
            {views.map((option) => {
              const { Glyph: OptionGlyph, label: optionLabel } = VIEWS[option];
              return (
                <DropdownMenuRadioItem key={option} value={option}>
                  <OptionGlyph className="size-4 text-muted" />
                  {optionLabel}
                </DropdownMenuRadioItem>
              );
            })}
          </DropdownMenuRadioGroup>
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
