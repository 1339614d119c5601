import { Plus } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useActivities } from "../../catalogue/useActivities";
import { useAreas } from "../../catalogue/useAreas";
import { Spinner } from "../../core/frame/ui/Spinner";
import { useAuth } from "../../core/session/useAuth";
import { ActivityFormTour } from "../../core/tour/activityForm/ActivityFormTour";
import { Button } from "../../core/ui/Button";
import { EmptyState } from "../../core/ui/Card";
import { MUTED_TEXT } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { useFocusReturn } from "../../core/ui/useFocusReturn";
import { ActivityEditorDialog, type FormTourSlot } from "../editor/ActivityEditorDialog";
import type { EditorTarget } from "../editor/useActivityForm";
import type { RowActions } from "./ActivityRow";
import { ActivityTree } from "./ActivityTree";
import { DeleteActivityDialog } from "./DeleteActivityDialog";
import type { ActivityMove, DropOutcome } from "./tree";
import { useActivityDelete } from "./useActivityDelete";
import { useHeldCatalogue } from "./useHeldCatalogue";

const formTour: FormTourSlot = (props) => <ActivityFormTour {...props} />;

/** The "Activities" tab: the catalogue as a tree to add to, edit, re-order and prune. */
export function ActivitiesPage() {
  const {
    activities: stored,
    loadingActivities,
    addActivity,
    updateActivity,
    deleteActivity,
    reorderActivity,
  } = useActivities();
  const { areas, loadingAreas } = useAreas();
  const { user } = useAuth();
  const usesAreas = user?.use_areas ?? true;
  const { activities, hold, release } = useHeldCatalogue(stored);
  const [collapsed, setCollapsed] = useState<ReadonlySet<number>>(() => new Set());
  // Each opening mounts the editor afresh, so that it starts from a new form.
  const [editor, setEditor] = useState<EditorTarget | null>(null);
  const deletion = useActivityDelete(deleteActivity);
  // The add button stays while rows come and go: the focus returns there when the row (or the
  // empty state) that opened a dialog is gone.
  const addButton = useRef<HTMLButtonElement>(null);
  const focusReturn = useFocusReturn(addButton);

  const openEditor = useCallback((target: EditorTarget) => {
    setEditor(target);
  }, []);
  const closeEditor = useCallback(() => {
    setEditor(null);
  }, []);

  // The lines' actions stay the same functions, so that no line is drawn again for them.
  const shownActivities = useRef(activities);
  useEffect(() => {
    shownActivities.current = activities;
  }, [activities]);
  const startDelete = deletion.start;
  const actions = useMemo<RowActions>(() => {
    const find = (id: number) => shownActivities.current.find((activity) => activity.id === id);
    return {
      onToggle: (id) => {
        setCollapsed((current) => {
          const next = new Set(current);
          if (!next.delete(id)) next.add(id);
          return next;
        });
      },
      onAddChild: (id) => {
        openEditor({ mode: "add", parentId: id });
      },
      onEdit: (id) => {
        const activity = find(id);
        if (activity) openEditor({ mode: "edit", activity });
      },
      onDelete: (id) => {
        const activity = find(id);
        if (activity) void startDelete(activity);
      },
    };
  }, [openEditor, startDelete]);

  const drop = useCallback(
    ({ activities: dropped, move }: DropOutcome & { move: ActivityMove }) => {
      hold(dropped);
      // A line dropped into a closed parent opens it, so that it stays in sight.
      if (move.newParentId !== null) {
        const parent = move.newParentId;
        setCollapsed((current) => {
          if (!current.has(parent)) return current;
          const next = new Set(current);
          next.delete(parent);
          return next;
        });
      }
      reorderActivity(move.activityId, move.newParentId, move.newIndex).catch(
        (failure: unknown) => {
          // The hook has said why; the store's order is drawn again at once.
          console.error("Failed to reorder activity:", failure);
          release();
        },
      );
    },
    [hold, release, reorderActivity],
  );

  const addNew = () => {
    openEditor({ mode: "add", parentId: null });
  };

  let content;
  if ((loadingActivities || loadingAreas) && stored.length === 0) {
    content = (
      <div className={`flex items-center justify-center gap-2 py-16 text-sm ${MUTED_TEXT}`}>
        <Spinner />
        Loading activities...
      </div>
    );
  } else if (stored.length === 0) {
    content = (
      <EmptyState
        title="No Activities Created Yet"
        text="Start by adding your first activity and assign it to your life areas with percentage distributions."
        action={
          <Button ref={addButton} onClick={addNew} {...tourAnchor("add-activity-button")}>
            <Plus className="size-4" aria-hidden />
            Add Your First Activity
          </Button>
        }
      />
    );
  } else {
    content = (
      <div className="flex flex-col gap-4">
        <div className="flex justify-end">
          <Button ref={addButton} onClick={addNew} {...tourAnchor("add-activity-button")}>
            <Plus className="size-4" aria-hidden />
            Add New Activity
          </Button>
        </div>
        <ActivityTree
          activities={activities}
          collapsed={collapsed}
          areas={areas}
          usesAreas={usesAreas}
          actions={actions}
          onDrop={drop}
        />
      </div>
    );
  }

  return (
    <>
      {content}
      {editor && (
        <ActivityEditorDialog
          target={editor}
          formTour={formTour}
          focusReturn={focusReturn}
          activities={stored}
          areas={areas}
          usesAreas={usesAreas}
          addActivity={addActivity}
          updateActivity={updateActivity}
          onClose={closeEditor}
        />
      )}
      <DeleteActivityDialog
        state={deletion.state}
        onConfirm={() => {
          void deletion.confirm();
        }}
        onCancel={deletion.cancel}
        focusReturn={focusReturn}
      />
    </>
  );
}
