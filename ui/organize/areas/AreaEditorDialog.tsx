import { Button } from "../../core/ui/Button";
import { ColorSwatches } from "../../core/ui/ColorSwatches";
import { Dialog, DialogContent, DialogFooter } from "../../core/ui/Dialog";
import { TextField } from "../../core/ui/TextField";
import { PALETTE } from "../../catalogue/palette";
import type { FocusReturn } from "../../core/ui/useFocusReturn";
import type { AreaEditor } from "./useAreaEditor";

/** Adds or edits one area. Cancel, Escape or a click beside it close it and forget the form. */
export function AreaEditorDialog({
  editor,
  focusReturn,
}: {
  editor: AreaEditor;
  focusReturn?: FocusReturn;
}) {
  const { state } = editor;
  const adding = state.editingId === null;
  return (
    <Dialog
      open={state.open}
      onOpenChange={(open) => {
        if (!open) editor.close();
      }}
    >
      <DialogContent
        title={adding ? "Add New Area" : "Edit Area"}
        description={adding ? "Define a new area of your life" : "Update area settings"}
        {...focusReturn}
      >
        <form
          noValidate
          className="flex flex-col gap-5"
          onSubmit={(event) => {
            event.preventDefault();
            void editor.save();
          }}
        >
          <TextField
            label="Area Name"
            placeholder="e.g., Sleep, Work, Exercise"
            value={state.name}
            onChange={editor.setName}
            onBlur={editor.leaveName}
            error={editor.shownNameError}
            autoComplete="off"
          />
          <div className="flex flex-col gap-2">
            <span className="text-sm font-medium" aria-hidden>
              Color
            </span>
            <ColorSwatches
              label="Color"
              colors={PALETTE}
              value={state.color}
              onChange={editor.setColor}
            />
          </div>
          <DialogFooter>
            <Button variant="outline" onClick={editor.close}>
              Cancel
            </Button>
            <Button type="submit" busy={state.saving}>
              {adding ? "Add Area" : "Update Area"}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
