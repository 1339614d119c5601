import { useId, useState } from "react";
import { ActivityPicker } from "../../catalogue/ActivityPicker";
import { failureText, isReportable } from "../../core/api/failures";
import { apiClient } from "../../core/api/apiClient";
import { formatHoursMinutes } from "../../core/locale/durations";
import { formatLongDate } from "../../core/locale/format";
import { parseLocalDate } from "../../core/locale/localDate";
import { AlertDialog, AlertDialogAction, AlertDialogContent } from "../../core/ui/AlertDialog";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { Dialog, DialogContent, DialogFooter } from "../../core/ui/Dialog";
import { INPUT_CLASS } from "../../core/ui/TextField";
import { applyMerge } from "../day/entryPatches";
import type { EditContext } from "./editTarget";
import { DEFAULT_END, DEFAULT_START, manualTimes } from "./manualEntry";
import type { FocusReturn } from "../../core/ui/useFocusReturn";

interface AddEntryDialogProps {
  open: boolean;
  context: EditContext;
  onClose: () => void;
  /** Where the focus goes when the dialog closes. */
  focusReturn?: FocusReturn;
}

const FALLBACK = "Failed to create entry";

function TimeField({
  label,
  value,
  onChange,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
}) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      <input
        id={id}
        type="time"
        step={60}
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        className={cx(INPUT_CLASS, "border-field-line tabular-nums")}
      />
    </div>
  );
}

/** Adds an entry by hand to a day without entries, within that day. */
export function AddEntryDialog({ open, context, onClose, focusReturn }: AddEntryDialogProps) {
  const [activity, setActivity] = useState<number | null>(null);
  const [start, setStart] = useState(DEFAULT_START);
  const [end, setEnd] = useState(DEFAULT_END);
  const [working, setWorking] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const activityId = useId();
  const times = manualTimes(context.day, start, end);
  const day = parseLocalDate(context.day);

  const close = () => {
    setActivity(null);
    setStart(DEFAULT_START);
    setEnd(DEFAULT_END);
    onClose();
  };

  const add = async () => {
    if (activity === null || !times.valid) return;
    setWorking(true);
    try {
      const answer = await apiClient.createManualEntry({
        activity_id: activity,
        start_time: new Date(times.start).toISOString(),
        end_time: new Date(times.end).toISOString(),
      });
      context.patch(context.day, (entries) => applyMerge(entries, [], answer));
      close();
      context.afterEdit();
    } catch (error) {
      if (isReportable(error)) {
        console.error("Failed to create entry:", error);
        setFailure(failureText(error, FALLBACK));
      }
    } finally {
      setWorking(false);
    }
  };

  return (
    <>
      <Dialog
        open={open}
        onOpenChange={(next) => {
          if (!next && !working) close();
        }}
      >
        <DialogContent
          {...focusReturn}
          title="Add Time Entry"
          description={`Manually add a time entry for ${day ? formatLongDate(day) : context.day}.`}
        >
          <form
            className="flex flex-col gap-4"
            onSubmit={(event) => {
              event.preventDefault();
              void add();
            }}
          >
            <div className="flex flex-col gap-1.5">
              <label htmlFor={activityId} className="text-sm font-medium">
                Activity
              </label>
              <ActivityPicker
                id={activityId}
                activities={context.activities}
                value={activity}
                onChange={setActivity}
                trackableOnly
                showIcons
                showNone={false}
                showCheckmarks={false}
                placeholder="Select activity..."
                emptyText="No trackable activities available"
              />
            </div>
            <div className="grid grid-cols-2 gap-3">
              <TimeField label="Start Time" value={start} onChange={setStart} />
              <TimeField label="End Time" value={end} onChange={setEnd} />
            </div>
            <p className="text-sm" aria-live="polite">
              <span className="text-muted">Duration: </span>
              {times.valid ? (
                <span className="font-medium tabular-nums">
                  {formatHoursMinutes(times.minutes)}
                </span>
              ) : (
                <span className="font-medium text-red-600 dark:text-red-400">
                  Invalid (end must be after start)
                </span>
              )}
            </p>
            <DialogFooter>
              <Button variant="outline" onClick={close} disabled={working}>
                Cancel
              </Button>
              <Button type="submit" busy={working} disabled={activity === null || !times.valid}>
                {working ? "Adding..." : "Add Entry"}
              </Button>
            </DialogFooter>
          </form>
        </DialogContent>
      </Dialog>
      <AlertDialog
        open={failure !== null}
        onOpenChange={(next) => {
          if (!next) setFailure(null);
        }}
      >
        <AlertDialogContent title={FALLBACK} description={failure ?? FALLBACK}>
          <DialogFooter>
            <AlertDialogAction asChild>
              <Button>OK</Button>
            </AlertDialogAction>
          </DialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </>
  );
}
