import { useState } from "react";
import { AlertDialog, AlertDialogCancel, AlertDialogContent } from "../../core/ui/AlertDialog";
import { Button } from "../../core/ui/Button";
import { DialogFooter } from "../../core/ui/Dialog";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import { removeEntry } from "../day/entryPatches";
import { logEditFailure } from "./editFailures";
import type { EditContext, EditTarget } from "./editTarget";
import type { FocusReturn } from "../../core/ui/useFocusReturn";

interface DeleteEntryDialogProps {
  target: EditTarget;
  context: EditContext;
  onClose: () => void;
  /** Where the focus goes when the dialog closes. */
  focusReturn?: FocusReturn;
  /** The activities' totals anew (a deletion leaves the running entry to the tracking state). */
  onDeleted: () => void;
}

export function DeleteEntryDialog({
  target,
  context,
  onClose,
  onDeleted,
  focusReturn,
}: DeleteEntryDialogProps) {
  const { deleteTimeEntry } = useTimeTracking();
  const [working, setWorking] = useState(false);

  const remove = async () => {
    setWorking(true);
    try {
      await deleteTimeEntry(target.id);
      context.patch(context.day, (entries) => removeEntry(entries, target.id));
      onClose();
      onDeleted();
    } catch (error) {
      logEditFailure("Failed to delete entry:", error);
      setWorking(false);
    }
  };

  return (
    <AlertDialog
      open
      onOpenChange={(open) => {
        if (!open && !working) onClose();
      }}
    >
      <AlertDialogContent
        {...focusReturn}
        title="Delete Time Entry"
        description={`Are you sure you want to delete the entry for "${target.name}"?`}
      >
        <DialogFooter>
          <AlertDialogCancel asChild>
            <Button variant="outline" disabled={working}>
              Cancel
            </Button>
          </AlertDialogCancel>
          <Button
            variant="danger"
            busy={working}
            onClick={() => {
              void remove();
            }}
          >
            {working ? "Deleting..." : "Delete Entry"}
          </Button>
        </DialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
