import { TriangleAlert } from "lucide-react";
import { Spinner } from "../../core/frame/ui/Spinner";
import { AlertDialog, AlertDialogCancel, AlertDialogContent } from "../../core/ui/AlertDialog";
import { Button } from "../../core/ui/Button";
import { DialogFooter } from "../../core/ui/Dialog";
import type { FocusReturn } from "../../core/ui/useFocusReturn";
import type { DeleteState } from "./useActivityDelete";

const ROUND_ICON = "flex size-10 items-center justify-center rounded-full";

interface DeleteActivityDialogProps {
  state: DeleteState | null;
  onConfirm: () => void;
  onCancel: () => void;
  focusReturn?: FocusReturn;
}

/** The delete's progress, and the question when time entries would go with the activity. */
export function DeleteActivityDialog({
  state,
  onConfirm,
  onCancel,
  focusReturn,
}: DeleteActivityDialogProps) {
  const asking = state?.phase.step === "confirm";
  return (
    <AlertDialog
      open={state !== null}
      onOpenChange={(open) => {
        if (!open) onCancel();
      }}
    >
      {state && (
        <AlertDialogContent
          {...focusReturn}
          // While a request runs there is nothing to take back.
          onEscapeKeyDown={(event) => {
            if (!asking) event.preventDefault();
          }}
          {...(state.phase.step === "confirm"
            ? {
                icon: (
                  <span
                    className={`${ROUND_ICON} bg-red-100 text-red-600 dark:bg-red-950 dark:text-red-400`}
                  >
                    <TriangleAlert className="size-5" aria-hidden />
                  </span>
                ),
                title: "Delete Activity",
                subtitle: "This action cannot be undone",
                description: `Activity "${state.activity.name}" has ${state.phase.entryCount} time ${state.phase.entryCount === 1 ? "entry" : "entries"}.`,
              }
            : {
                icon: (
                  <span className={`${ROUND_ICON} bg-neutral-100 dark:bg-neutral-800`}>
                    <Spinner className="size-5" />
                  </span>
                ),
                title: "Deleting activity...",
              })}
        >
          {asking && (
            <>
              <p className="rounded-lg bg-red-50 p-3 text-sm text-red-800 dark:bg-red-950/60 dark:text-red-200">
                Deleting this activity will also delete all associated time entries. This cannot be
                undone.
              </p>
              <DialogFooter>
                <AlertDialogCancel asChild>
                  <Button variant="outline">Cancel</Button>
                </AlertDialogCancel>
                <Button variant="danger" onClick={onConfirm}>
                  Delete with Time Entries
                </Button>
              </DialogFooter>
            </>
          )}
        </AlertDialogContent>
      )}
    </AlertDialog>
  );
}
