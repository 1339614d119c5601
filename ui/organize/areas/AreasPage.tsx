import { Plus } from "lucide-react";
import { useRef, useState } from "react";
import { failureText, isReportable } from "../../core/api/failures";
import { useAreas } from "../../catalogue/useAreas";
import { Spinner } from "../../core/frame/ui/Spinner";
import type { Area } from "../../core/records";
import { Button } from "../../core/ui/Button";
import { EmptyState } from "../../core/ui/Card";
import { MUTED_TEXT } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { useFocusReturn } from "../../core/ui/useFocusReturn";
import { AreaEditorDialog } from "./AreaEditorDialog";
import { AreaGrid } from "./AreaGrid";
import { DeleteAreaDialog, type DeleteState } from "./DeleteAreaDialog";
import { useAreaEditor } from "./useAreaEditor";

/** The "Life Areas" tab: the areas as cards to add, rename, recolour, delete and re-order. */
export function AreasPage() {
  const { areas, loadingAreas, addArea, updateArea, deleteArea, reorderArea } = useAreas();
  const editor = useAreaEditor({ addArea, updateArea });
  const [deleting, setDeleting] = useState<DeleteState | null>(null);
  // The add button stays put while cards come and go: the focus returns there when the card
  // (or the empty state) that opened a dialog is gone.
  const addButton = useRef<HTMLButtonElement>(null);
  const focusReturn = useFocusReturn(addButton);

  const confirmDelete = async () => {
    if (!deleting) return;
    const { area } = deleting;
    setDeleting({ area, error: null, deleting: true });
    try {
      await deleteArea(area.id);
      setDeleting(null);
    } catch (failure) {
      // An ended session is on its way to the sign-in screen: nothing to explain.
      if (!isReportable(failure)) setDeleting(null);
      else
        setDeleting({
          area,
          error: failureText(failure, "Failed to delete area"),
          deleting: false,
        });
    }
  };

  const move = (areaId: number, newIndex: number) => {
    reorderArea(areaId, newIndex).catch((failure: unknown) => {
      console.error("Failed to reorder area:", failure);
    });
  };

  let content;
  if (loadingAreas && areas.length === 0) {
    content = (
      <div className={`flex items-center justify-center gap-2 py-16 text-sm ${MUTED_TEXT}`}>
        <Spinner />
        Loading areas...
      </div>
    );
  } else if (areas.length === 0) {
    content = (
      <EmptyState
        title="No Life Areas Created Yet"
        text="Start by adding your first life area to begin organizing your time and priorities effectively."
        action={
          <Button ref={addButton} onClick={editor.openForNew}>
            <Plus className="size-4" aria-hidden />
            Add Your First Area
          </Button>
        }
      />
    );
  } else {
    content = (
      <div className="flex flex-col gap-4">
        <div className="flex justify-end">
          <Button ref={addButton} onClick={editor.openForNew} {...tourAnchor("add-area-button")}>
            <Plus className="size-4" aria-hidden />
            Add New Area
          </Button>
        </div>
        <AreaGrid
          areas={areas}
          onMove={move}
          onEdit={editor.openForEdit}
          onDelete={(area: Area) => {
            setDeleting({ area, error: null, deleting: false });
          }}
        />
      </div>
    );
  }

  return (
    <>
      {content}
      <AreaEditorDialog editor={editor} focusReturn={focusReturn} />
      <DeleteAreaDialog
        state={deleting}
        focusReturn={focusReturn}
        onConfirm={() => {
          void confirmDelete();
        }}
        onClose={() => {
          setDeleting(null);
        }}
      />
    </>
  );
}
