import { TriangleAlert } from "lucide-react";
import { AlertDialog, AlertDialogCancel, AlertDialogContent } from "../../core/ui/AlertDialog";
import { Button } from "../../core/ui/Button";
import { DialogFooter } from "../../core/ui/Dialog";
import type { Area } from "../../core/records";
import type { FocusReturn } from "../../core/ui/useFocusReturn";

export interface DeleteState {
  area: Area;
  /** Set once the backend refused: the box then only tells why. */
  error: string | null;
  deleting: boolean;
}

interface DeleteAreaDialogProps {
  state: DeleteState | null;
  onConfirm: () => void;
  onClose: () => void;
  focusReturn?: FocusReturn;
}

/** Asks before an area goes; a refusal turns the same box into a notice with one way out. */
export function DeleteAreaDialog({
  state,
  onConfirm,
  onClose,
  focusReturn,
}: DeleteAreaDialogProps) {
  const refused = state?.error != null;
  return (
    <AlertDialog
      open={state !== null}
      onOpenChange={(open) => {
        if (!open && !state?.deleting) onClose();
      }}
    >
      {state && (
        <AlertDialogContent
          icon={
            <span className="flex size-10 items-center justify-center rounded-full bg-red-100 text-red-600 dark:bg-red-950 dark:text-red-400">
              <TriangleAlert className="size-5" aria-hidden />
            </span>
          }
          title={refused ? "Cannot Delete Area" : "Delete Area"}
          subtitle={refused ? "This area is in use" : "This action cannot be undone"}
          {...focusReturn}
          description={
            refused
              ? state.error
              : `Are you sure you want to delete "${state.area.name}"? All associated data will be permanently removed.`
          }
        >
          <DialogFooter>
            {refused ? (
              <AlertDialogCancel asChild>
                <Button variant="outline" autoFocus>
                  Close
                </Button>
              </AlertDialogCancel>
            ) : (
              <>
                <AlertDialogCancel asChild>
                  <Button variant="outline" disabled={state.deleting}>
                    Cancel
                  </Button>
                </AlertDialogCancel>
                <Button variant="danger" busy={state.deleting} onClick={onConfirm}>
                  Delete Area
                </Button>
              </>
            )}
          </DialogFooter>
        </AlertDialogContent>
      )}
    </AlertDialog>
  );
}
