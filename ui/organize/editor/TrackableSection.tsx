import { Plus } from "lucide-react";
import type { Area } from "../../core/records";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import { tourAnchor } from "../../core/ui/tourAnchors";
import { AreaSplitRing } from "../rings/AreaSplitRing";
import { AreaSplitEditor } from "./AreaSplitEditor";
import { AssignmentLine } from "./AssignmentLine";
import { SectionCard } from "./SectionCard";
import type { ActivityForm } from "./useActivityForm";

const ERROR_TEXT = "text-sm text-red-600 dark:text-red-400";

function subtitle(form: ActivityForm, usesAreas: boolean): string {
  const { trackableEnabled, assignments } = form.form;
  if (!trackableEnabled) return "Category or folder (not trackable)";
  if (!usesAreas) return "Can be time-tracked";
  if (assignments.length === 0) return "Assign areas for time tracking";
  const n = assignments.length;
  return `${n} ${n === 1 ? "area" : "areas"} assigned`;
}

interface TrackableSectionProps {
  editor: ActivityForm;
  areas: readonly Area[];
  usesAreas: boolean;
}

/** Whether the activity can be timed, and how its time is shared out between areas. */
export function TrackableSection({ editor, areas, usesAreas }: TrackableSectionProps) {
  const { trackableEnabled, assignments } = editor.form;
  const canOpen = trackableEnabled && usesAreas;
  const open = editor.open.assignments && canOpen;
  const allHaveAreas = assignments.every((row) => row.area_id !== null);
  const error = editor.shownErrors.assignments;
  const trackableError = editor.shownErrors.trackable;
  return (
    <div className="flex flex-col gap-2">
      {trackableError && (
        <p role="alert" className={ERROR_TEXT}>
          {trackableError}
        </p>
      )}
      <SectionCard
        anchor={tourAnchor("area-assignments-section")}
        title="Trackable Activity"
        subtitle={subtitle(editor, usesAreas)}
        open={open}
        canOpen={canOpen}
        onOpenChange={(next) => {
          editor.setSectionOpen("assignments", next);
        }}
        checked={trackableEnabled}
        onCheckedChange={editor.setTrackable}
        aside={
          !open &&
          usesAreas &&
          trackableEnabled &&
          assignments.length > 0 &&
          allHaveAreas && (
            <AreaSplitRing
              assignments={assignments.flatMap(({ area_id, percentage }) =>
                area_id === null ? [] : [{ area_id, percentage }],
              )}
              areas={areas}
              size={32}
            />
          )
        }
      >
        {trackableEnabled ? (
          <div className="flex flex-col gap-3">
            <div className="flex justify-end">
              <Button
                variant="outline"
                size="sm"
                disabled={assignments.length >= areas.length}
                onClick={editor.addAssignment}
              >
                <Plus className="size-4" aria-hidden />
                Add Area
              </Button>
            </div>
            {assignments.length === 0 ? (
              <p
                role={error ? "alert" : undefined}
                className={cx(
                  "rounded-lg border-2 border-dashed px-4 py-6 text-center text-sm",
                  error
                    ? "border-red-300 text-red-600 dark:border-red-900 dark:text-red-400"
                    : cx("border-neutral-300 dark:border-neutral-700", MUTED_TEXT),
                )}
              >
                {error ?? "No area assignments yet."}
              </p>
            ) : (
              <>
                <ul className="flex flex-col gap-2" aria-label="Area assignments">
                  {assignments.map((row, index) => (
                    <AssignmentLine
                      key={index}
                      row={row}
                      index={index}
                      areas={areas}
                      choices={areas.filter(
                        (area) =>
                          !assignments.some(
                            (other, otherIndex) =>
                              otherIndex !== index && other.area_id === area.id,
                          ),
                      )}
                      onArea={editor.setAssignmentArea}
                      onType={editor.typePercentage}
                      onRemove={editor.removeAssignment}
                    />
                  ))}
                </ul>
                {error && (
                  <p role="alert" className={ERROR_TEXT}>
                    {error}
                  </p>
                )}
                {allHaveAreas && (
                  <AreaSplitEditor
                    rows={assignments}
                    areas={areas}
                    onCommit={editor.setPercentages}
                  />
                )}
              </>
            )}
          </div>
        ) : (
          <p className={cx("text-sm", MUTED_TEXT)}>Enable tracking above to assign areas.</p>
        )}
      </SectionCard>
    </div>
  );
}
