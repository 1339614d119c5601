import { useState } from "react";
import { ActivityPicker } from "../../catalogue/ActivityPicker";
import { apiClient } from "../../core/api/apiClient";
import { Button } from "../../core/ui/Button";
import { Dialog, DialogContent, DialogFooter } from "../../core/ui/Dialog";
import { applyMerge } from "../day/entryPatches";
import { logEditFailure } from "./editFailures";
import type { EditContext, EditTarget } from "./editTarget";
import type { FocusReturn } from "../../core/ui/useFocusReturn";

interface ReplaceActivityDialogProps {
  target: EditTarget;
  context: EditContext;
  onClose: () => void;
  /** Where the focus goes when the dialog closes. */
  focusReturn?: FocusReturn;
}

/** Gives an entry another activity; the backend may merge it with touching entries of that one. */
export function ReplaceActivityDialog({
  target,
  context,
  onClose,
  focusReturn,
}: ReplaceActivityDialogProps) {
  const [chosen, setChosen] = useState<number | null>(null);
  const [working, setWorking] = useState(false);

  const replace = async () => {
    if (chosen === null) return;
    setWorking(true);
    try {
      const answer = await apiClient.replaceActivity({
        entry_id: target.id,
        new_activity_id: chosen,
        selected_date: context.day,
      });
      context.patch(context.day, (entries) => applyMerge(entries, [target.id], answer));
      onClose();
      context.afterEdit();
    } catch (error) {
      logEditFailure("Failed to replace activity:", error);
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
        title="Replace Activity"
        description={`Select a new activity for the entry currently assigned to "${target.name}"`}
      >
        <ActivityPicker
          activities={context.activities}
          value={chosen}
          onChange={setChosen}
          excludeId={target.activityId}
          trackableOnly
          showIcons
          showNone={false}
          placeholder="Select activity..."
          emptyText="No other trackable activities available"
          aria-label="New activity"
        />
        <DialogFooter>
          <Button variant="outline" onClick={onClose} disabled={working}>
            Cancel
          </Button>
          <Button
            disabled={chosen === null}
            busy={working}
            onClick={() => {
              void replace();
            }}
          >
            {working ? "Replacing..." : "Replace"}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
