import { MoreVertical } from "lucide-react";
import { memo } from "react";
import { formatTimelineDuration } from "../../core/locale/durations";
import { formatTimeWithSeconds } from "../../core/locale/format";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";
import { EdgeHandle, type HandleEvents, type HandleState } from "./EdgeHandle";
import { EntryIcon } from "./EntryIcon";

export type EntryAction = "replace" | "split" | "delete";

export interface EntryBlockProps {
  id: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  startTime: number;
  endTime: number;
  running: boolean;
  background: string;
  theme: "light" | "dark";
  height: number;
  roundTop: boolean;
  roundBottom: boolean;
  /** Null where the edge has no free handle of its own. */
  topHandle: HandleState | null;
  bottomHandle: HandleState | null;
  splittable: boolean;
  handleEvents: HandleEvents;
  onAction: (entryId: number, action: EntryAction) => void;
}

/** One entry on the day timeline, as tall as it is long. Redrawn only when what it shows changes. */
export const EntryBlock = memo(function EntryBlock({
  id,
  name,
  icon,
  iconColor,
  startTime,
  endTime,
  running,
  background,
  theme,
  height,
  roundTop,
  roundBottom,
  topHandle,
  bottomHandle,
  splittable,
  handleEvents,
  onAction,
}: EntryBlockProps) {
  return (
    <article
      data-entry-id={id}
      aria-label={name}
      style={{ height, background }}
      className={cx(
        "relative border border-line text-neutral-900 dark:text-neutral-100",
        roundTop ? "rounded-t-xl" : "border-t-0",
        roundBottom && "rounded-b-xl",
        running && "ring-1 ring-red-400/60 dark:ring-red-500/50",
      )}
    >
      {running && (
        <div
          aria-hidden
          className={cx(
            "pointer-events-none absolute inset-0 animate-pulse bg-red-500/5 dark:bg-red-400/10",
            roundTop && "rounded-t-xl",
            roundBottom && "rounded-b-xl",
          )}
        />
      )}
      {topHandle && (
        <EdgeHandle
          entryId={id}
          edge="top"
          label={`Adjust the end of ${name}`}
          state={topHandle}
          events={handleEvents}
          className="-top-2"
        />
      )}
      {/* Off screen its content is neither laid out nor painted: a day may hold hundreds. */}
      <div className="relative flex h-full items-start gap-3 overflow-hidden px-4 py-3 [content-visibility:auto]">
        <div className="mt-0.5 flex size-8 shrink-0 items-center justify-center rounded-lg bg-white/70 dark:bg-black/20">
          <EntryIcon icon={icon} color={iconColor} theme={theme} />
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h3 className="truncate text-sm font-semibold">{name}</h3>
            {running && (
              <span className="relative flex size-2 shrink-0" aria-label="Running" role="img">
                <span className="absolute inline-flex size-full animate-ping rounded-full bg-red-400 opacity-75" />
                <span className="relative inline-flex size-2 rounded-full bg-red-500" />
              </span>
            )}
          </div>
          <p className="mt-1 text-xs text-neutral-600 tabular-nums dark:text-neutral-300">
            {formatTimeWithSeconds(startTime)} - {formatTimeWithSeconds(endTime)}
          </p>
          <p className="mt-0.5 text-xs font-medium tabular-nums">
            {formatTimelineDuration(startTime, endTime)}
          </p>
        </div>
        <DropdownMenu modal={false}>
          <DropdownMenuTrigger asChild>
            <Button
              variant="ghost"
              size="icon"
              aria-label={`Entry actions for ${name}`}
              className="-mt-1 -mr-2 text-neutral-600 hover:bg-black/5 dark:text-neutral-300 dark:hover:bg-white/10"
            >
              <MoreVertical className="size-4" aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent>
            <DropdownMenuItem
              onSelect={() => {
                onAction(id, "replace");
              }}
            >
              Replace Activity
            </DropdownMenuItem>
            {splittable && (
              <DropdownMenuItem
                onSelect={() => {
                  onAction(id, "split");
                }}
              >
                Split Entry
              </DropdownMenuItem>
            )}
            <DropdownMenuSeparator />
            <DropdownMenuItem
              destructive
              onSelect={() => {
                onAction(id, "delete");
              }}
            >
              Delete Entry
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {bottomHandle && (
        <EdgeHandle
          entryId={id}
          edge="bottom"
          label={`Adjust the start of ${name}`}
          state={bottomHandle}
          events={handleEvents}
          className="-bottom-2"
        />
      )}
    </article>
  );
});
