import * as RadixSlider from "@radix-ui/react-slider";
import { useState } from "react";
import { ActivityPicker } from "../../catalogue/ActivityPicker";
import { apiClient } from "../../core/api/apiClient";
import { formatHoursMinutes } from "../../core/locale/durations";
import { formatTime } from "../../core/locale/format";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { Dialog, DialogContent, DialogFooter } from "../../core/ui/Dialog";
import { FOCUS_RING } from "../../core/ui/styles";
import { EntryIcon } from "../day/EntryIcon";
import { applySplit } from "../day/entryPatches";
import { logEditFailure } from "./editFailures";
import type { EditContext, EditTarget } from "./editTarget";
import { initialSplitMinute, splitInstant, splitLength, splitTicks } from "./splitRules";
import type { FocusReturn } from "../../core/ui/useFocusReturn";

interface SplitEntryDialogProps {
  target: EditTarget;
  context: EditContext;
  theme: "light" | "dark";
  onClose: () => void;
  /** Where the focus goes when the dialog closes. */
  focusReturn?: FocusReturn;
}

const percent = (value: number) => `${String(value * 100)}%`;

/**
 * The track from the entry's start to its end, with a mark per minute (per ten above 100) and
 * the split time above the thumb. The slider covers minute 1 to L − 1 of the track.
 */
function SplitTrack({
  length,
  minutes,
  onChange,
  start,
}: {
  length: number;
  minutes: number;
  onChange: (minutes: number) => void;
  start: number;
}) {
  const fixed = length <= 2;
  const inset = fixed ? 0 : 1 / length;
  return (
    <div className="relative px-2 pt-7 pb-3">
      <div className="relative h-5">
        <div className="absolute top-1/2 right-0 left-0 h-1.5 -translate-y-1/2 rounded-full bg-neutral-200 dark:bg-neutral-800" />
        <div
          className="absolute top-1/2 left-0 h-1.5 -translate-y-1/2 rounded-l-full bg-blue-500/70"
          style={{ width: percent(minutes / length) }}
        />
        <span
          className="absolute -top-7 -translate-x-1/2 rounded bg-neutral-900 px-1.5 py-0.5 text-xs font-medium whitespace-nowrap text-white tabular-nums dark:bg-white dark:text-neutral-900"
          style={{ left: percent(minutes / length) }}
        >
          {formatTime(start + minutes * 60_000)}
        </span>
        <RadixSlider.Root
          value={[minutes]}
          min={fixed ? 0 : 1}
          max={fixed ? 2 : length - 1}
          step={1}
          disabled={fixed}
          onValueChange={([next]) => {
            if (next !== undefined) onChange(next);
          }}
          className="absolute inset-y-0 flex touch-none items-center select-none data-[disabled]:opacity-60"
          style={{ left: percent(inset), right: percent(inset) }}
        >
          <RadixSlider.Track className="relative h-5 grow" />
          <RadixSlider.Thumb
            aria-label="Split point"
            aria-valuetext={`${formatHoursMinutes(minutes)} after the start`}
            className={cx(
              "block size-4 rounded-full border-2 border-blue-600 bg-white shadow dark:border-blue-400 dark:bg-neutral-950",
              FOCUS_RING,
            )}
          />
        </RadixSlider.Root>
      </div>
      <div aria-hidden className="relative mt-1 h-2">
        {splitTicks(length).map((mark, i, all) => {
          const outer = i === 0 || i === all.length - 1;
          return (
            <span
              key={mark}
              className={cx(
                "absolute top-0 w-px -translate-x-1/2",
                outer ? "h-2 bg-neutral-500" : "h-1 bg-neutral-300 dark:bg-neutral-700",
              )}
              style={{ left: percent(mark / length) }}
            />
          );
        })}
      </div>
    </div>
  );
}

/** Cuts an entry in two: the first part keeps its activity, the second takes the chosen one. */
export function SplitEntryDialog({
  target,
  context,
  theme,
  onClose,
  focusReturn,
}: SplitEntryDialogProps) {
  const length = splitLength(target);
  const [minutes, setMinutes] = useState(() => initialSplitMinute(length));
  const [chosen, setChosen] = useState<number | null>(null);
  const [working, setWorking] = useState(false);

  const split = async () => {
    if (chosen === null) return;
    setWorking(true);
    try {
      const answer = await apiClient.splitEntry({
        entry_id: target.id,
        split_time: new Date(splitInstant(target.startTime, minutes)).toISOString(),
        new_activity_id: chosen,
        selected_date: context.day,
      });
      context.patch(context.day, (entries) => applySplit(entries, target.id, answer));
      onClose();
      context.afterEdit();
    } catch (error) {
      logEditFailure("Failed to split entry:", error);
      setWorking(false);
    }
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open && !working) onClose();
      }}
    >
      <DialogContent
        {...focusReturn}
        title="Split Time Entry"
        description={`Split "${target.name}" into two separate entries.`}
      >
        <div>
          <SplitTrack
            length={length}
            minutes={minutes}
            onChange={setMinutes}
            start={target.startTime}
          />
          <div className="flex justify-between px-2 text-xs text-muted tabular-nums">
            <span>{formatTime(target.startTime)}</span>
            {/* A running entry's end is the moment the dialog opened. */}
            <span>{formatTime(target.endTime)}</span>
          </div>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <section className="flex flex-col gap-2 rounded-lg border border-line p-3">
            <p className="text-lg font-semibold tabular-nums">{formatHoursMinutes(minutes)}</p>
            <p className="flex min-w-0 items-center gap-2 text-sm">
              <EntryIcon icon={target.icon} color={target.iconColor} theme={theme} size={16} />
              <span className="truncate">{target.name}</span>
            </p>
          </section>
          <section className="flex flex-col gap-2 rounded-lg border border-line p-3">
            <p className="text-lg font-semibold tabular-nums">
              {formatHoursMinutes(length - minutes)}
            </p>
            <ActivityPicker
              activities={context.activities}
              value={chosen}
              onChange={setChosen}
              excludeId={target.activityId}
              trackableOnly
              showCheckmarks={false}
              placeholder="Select..."
              emptyText="No trackable activities available"
              aria-label="Activity of the second part"
            />
          </section>
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={onClose} disabled={working}>
            Cancel
          </Button>
          <Button
            disabled={chosen === null}
            busy={working}
            onClick={() => {
              void split();
            }}
          >
            {working ? "Splitting..." : "Split Entry"}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
