import { lazy, Suspense, useEffect, useId, useRef, useState, type ReactNode } from "react";
import { ActivityPicker } from "../../catalogue/ActivityPicker";
import type { Activity, ActivityFields, Area } from "../../core/records";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { Dialog, DialogContent, DialogFooter } from "../../core/ui/Dialog";
import type { FocusReturn } from "../../core/ui/useFocusReturn";
import { ScreenLoading } from "../../core/ui/ScreenLoading";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { GoalSection } from "./GoalSection";
import { IconNameSection } from "./IconNameSection";
import { unfitParents } from "./parentChoices";
import { TrackableSection } from "./TrackableSection";
import { useActivityForm, type EditorTarget } from "./useActivityForm";
import { useFormTour } from "./useFormTour";

// The emoji tables are large: they arrive the first time someone opens the picker.
const IconEmojiPicker = lazy(async () => ({
  default: (await import("../../catalogue/IconEmojiPicker")).IconEmojiPicker,
}));

/** What the activity-form tour gets when it shows over the editor. */
interface FormTourProps {
  /**
   * A layer inside the dialog for the tour's spotlight and card. Being inside the dialog puts
   * them within its focus trap (the card's buttons take the keyboard) and above its content;
   * the dialog is centred without a transform, so a fixed layer here covers the whole window.
   */
  container: HTMLElement;
  usesAreas: boolean;
  /** Finished or skipped: the tour is not shown again. */
  onFinish: () => void;
}

export type FormTourSlot = (props: FormTourProps) => ReactNode;

interface ActivityEditorDialogProps {
  target: EditorTarget;
  activities: Activity[];
  areas: Area[];
  usesAreas: boolean;
  addActivity: (payload: ActivityFields) => Promise<unknown>;
  updateActivity: (id: number, payload: ActivityFields) => Promise<unknown>;
  /** Closes the dialog; the form is forgotten with it. */
  onClose: () => void;
  /** The activity-form tour, mounted over the dialog when a new activity is added. */
  formTour?: FormTourSlot;
  focusReturn?: FocusReturn;
}

/** Adds or edits one activity: picture, name, parent, area split and goal. */
export function ActivityEditorDialog({
  target,
  activities,
  areas,
  usesAreas,
  addActivity,
  updateActivity,
  onClose,
  formTour,
  focusReturn,
}: ActivityEditorDialogProps) {
  const editor = useActivityForm({
    target,
    usesAreas,
    areas,
    activities,
    addActivity,
    updateActivity,
    onSaved: onClose,
  });
  const adding = target.mode === "add";
  const tour = useFormTour({
    available: adding && formTour !== undefined,
    onSample: editor.applySample,
  });
  const [tourLayer, setTourLayer] = useState<HTMLDivElement | null>(null);
  const nameField = useRef<HTMLInputElement>(null);
  const form = useRef<HTMLFormElement>(null);
  // After a save that comes back with messages, the first of them is brought into view: the
  // save button stays at the foot while the message may sit far above it.
  const showFirstError = useRef(false);
  useEffect(() => {
    if (!showFirstError.current || editor.saving) return;
    showFirstError.current = false;
    form.current
      ?.querySelector('[aria-invalid="true"], [role="alert"]')
      ?.scrollIntoView({ block: "center" });
  }, [editor.errors, editor.saving]);
  const parentId = useId();
  const editingId = target.mode === "edit" ? target.activity.id : null;
  const title = adding ? "Add New Activity" : "Edit Activity";
  const description = adding
    ? "Create a new activity with area assignments"
    : "Update activity settings";
  const picking = editor.view === "icon";
  // Back from the picker, the keyboard carries on from the button that opened it.
  const iconButton = useRef<HTMLButtonElement>(null);
  const wasPicking = useRef(false);
  useEffect(() => {
    if (wasPicking.current && !picking) iconButton.current?.focus();
    wasPicking.current = picking;
  }, [picking]);

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
    >
      <DialogContent
        width="xl"
        // What is scrolled into view (by the keyboard, say) stops above the held footer.
        // The picker brings its own heading: the dialog's stays for assistive technology only.
        className={cx("scroll-pb-24", picking && "gap-0 [&>:first-child]:sr-only")}
        title={title}
        description={description}
        // The name is what one comes to write or change first.
        onOpenAutoFocus={(event) => {
          focusReturn?.onOpenAutoFocus(event);
          event.preventDefault();
          nameField.current?.focus();
        }}
        onCloseAutoFocus={focusReturn?.onCloseAutoFocus}
        onInteractOutside={(event) => {
          if (tour.running) event.preventDefault();
        }}
        // Escape in the picker goes back to the form, as its close button does, not past it.
        onEscapeKeyDown={(event) => {
          if (!picking) return;
          event.preventDefault();
          editor.showView("form");
        }}
      >
        {picking ? (
          <Suspense fallback={<ScreenLoading />}>
            <IconEmojiPicker
              value={editor.form.icon === "" ? null : editor.form.icon}
              iconColor={editor.form.iconColor}
              onSelect={editor.setIcon}
              onColorChange={editor.setIconColor}
              onClose={() => {
                editor.showView("form");
              }}
            />
          </Suspense>
        ) : (
          <form
            ref={form}
            noValidate
            className="flex flex-col gap-5"
            onSubmit={(event) => {
              event.preventDefault();
              showFirstError.current = true;
              void editor.save();
            }}
          >
            <IconNameSection editor={editor} nameField={nameField} iconButton={iconButton} />
            <div className="flex flex-col gap-1.5" {...tourAnchor("parent-activity-section")}>
              <label htmlFor={parentId} className="text-sm font-medium">
                Parent Activity
              </label>
              <ActivityPicker
                id={parentId}
                activities={activities}
                value={editor.form.parent_id}
                onChange={editor.setParent}
                excludeIds={unfitParents(activities, editingId)}
                placeholder="None"
                showIcons
              />
            </div>
            <TrackableSection editor={editor} areas={areas} usesAreas={usesAreas} />
            <GoalSection editor={editor} />
            {/* Held at the dialog's foot while the form scrolls under it. */}
            <DialogFooter
              className="sticky -bottom-6 z-10 -mx-6 -mb-6 mt-0 border-t border-line bg-surface px-6 py-4"
              {...tourAnchor("form-actions")}
            >
              <Button variant="outline" onClick={onClose}>
                Cancel
              </Button>
              <Button type="submit" busy={editor.saving}>
                {adding ? "Add Activity" : "Update Activity"}
              </Button>
            </DialogFooter>
          </form>
        )}
        {/* The activity-form tour hooks in here: see FormTourProps. */}
        <div ref={setTourLayer} className="contents" />
        {tour.running &&
          tourLayer &&
          formTour?.({ container: tourLayer, usesAreas, onFinish: tour.finish })}
      </DialogContent>
    </Dialog>
  );
}
