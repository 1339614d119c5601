import { ChevronRight, EllipsisVertical, GripVertical } from "lucide-react";
import { memo, type ComponentProps } from "react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";
import type { Activity, Area } from "../../core/records";
import { IconButton } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { goalSummary } from "../goals/goalSummary";
import { AreaSplitRing } from "../rings/AreaSplitRing";

const LINE = "flex h-12 items-center gap-2 rounded-lg border bg-surface pr-1.5 pl-1";

/** What a line of the tree can ask for. */
export interface RowActions {
  onToggle: (id: number) => void;
  onAddChild: (id: number) => void;
  onEdit: (id: number) => void;
  onDelete: (id: number) => void;
}

interface ActivityLineProps {
  activity: Activity;
  areas: readonly Area[];
  usesAreas: boolean;
  hasChildren: boolean;
  collapsed: boolean;
  /** Props for the drag handle: the sortable's listeners, or none for the floating copy. */
  handle?: ComponentProps<"button">;
  actions?: RowActions;
  /** The floating copy's count of the descendants it carries. */
  carried?: number;
  className?: string;
}

function Picture({ activity }: { activity: Activity }) {
  if (activity.icon == null || activity.icon === "") {
    return (
      <span className="flex size-5 shrink-0 items-center justify-center" aria-hidden>
        <span className="size-2 rounded-full bg-neutral-300 dark:bg-neutral-600" />
      </span>
    );
  }
  return <ActivityIcon icon={activity.icon} color={activity.icon_color} size={20} />;
}

/** One activity's line: in the tree, and as the copy that follows the pointer while dragging. */
export const ActivityLine = memo(function ActivityLine({
  activity,
  areas,
  usesAreas,
  hasChildren,
  collapsed,
  handle,
  actions,
  carried = 0,
  className,
}: ActivityLineProps) {
  const { id, name } = activity;
  return (
    <div className={cx(LINE, className)}>
      <button
        type="button"
        aria-label={`Reorder ${name}`}
        className={cx(
          "flex h-9 w-7 shrink-0 cursor-grab touch-none items-center justify-center rounded-md text-neutral-400 hover:bg-neutral-100 hover:text-neutral-700 active:cursor-grabbing dark:text-neutral-500 dark:hover:bg-neutral-800 dark:hover:text-neutral-200",
          FOCUS_RING,
        )}
        {...handle}
      >
        <GripVertical className="size-4" aria-hidden />
      </button>
      {hasChildren ? (
        <button
          type="button"
          aria-label={`${collapsed ? "Expand" : "Collapse"} ${name}`}
          aria-expanded={!collapsed}
          className={cx(
            "flex size-6 shrink-0 items-center justify-center rounded-md text-neutral-500 hover:bg-neutral-100 hover:text-neutral-900 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
            FOCUS_RING,
          )}
          onClick={() => actions?.onToggle(id)}
        >
          <ChevronRight
            className={cx("size-4 transition-transform", !collapsed && "rotate-90")}
            aria-hidden
          />
        </button>
      ) : (
        <span className="w-6 shrink-0" aria-hidden />
      )}
      <Picture activity={activity} />
      <span className="min-w-0 flex-1 truncate text-sm font-medium" title={name}>
        {name}
      </span>
      {carried > 0 && (
        <span className="shrink-0 rounded-full bg-neutral-900 px-2 py-0.5 text-xs font-semibold text-white dark:bg-white dark:text-neutral-900">
          +{carried}
        </span>
      )}
      {activity.goal && (
        <span className={cx("hidden shrink-0 text-xs md:inline", MUTED_TEXT)}>
          {goalSummary(activity.goal)}
        </span>
      )}
      {usesAreas && activity.assignments.length > 0 && (
        <span className="hidden shrink-0 md:inline-flex">
          <AreaSplitRing assignments={activity.assignments} areas={areas} size={24} />
        </span>
      )}
      <RowMenu name={name} id={id} actions={actions} />
    </div>
  );
});

function RowMenu({ name, id, actions }: { name: string; id: number; actions?: RowActions }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <IconButton label={`Actions for ${name}`} {...tourAnchor("activity-menu")}>
          <EllipsisVertical className="size-4" aria-hidden />
        </IconButton>
      </DropdownMenuTrigger>
      <DropdownMenuContent>
        <DropdownMenuItem onSelect={() => actions?.onAddChild(id)}>Add Child</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => actions?.onEdit(id)}>Edit</DropdownMenuItem>
        <DropdownMenuItem destructive onSelect={() => actions?.onDelete(id)}>
          Delete
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
