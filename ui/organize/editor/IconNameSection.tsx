import { Plus } from "lucide-react";
import { useId, type Ref } from "react";
import { ActivityIcon } from "../../catalogue/ActivityIcon";
import { Button } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING } from "../../core/ui/styles";
import { TextField } from "../../core/ui/TextField";
import { tourAnchor } from "../../core/ui/tourAnchors";
import type { ActivityForm } from "./useActivityForm";

/** The activity's picture and name, side by side. */
export function IconNameSection({
  editor,
  nameField,
  iconButton,
}: {
  editor: ActivityForm;
  nameField?: Ref<HTMLInputElement>;
  iconButton?: Ref<HTMLButtonElement>;
}) {
  const { icon, iconColor, name } = editor.form;
  const labelId = useId();
  const hintId = useId();
  return (
    <div className="flex items-start gap-4" {...tourAnchor("icon-name-section")}>
      {/* As wide as "Remove icon", so that the name does not move when an icon is chosen. */}
      <div className="flex w-20 shrink-0 flex-col items-center gap-1.5">
        <span className="text-sm font-medium" id={labelId}>
          Icon
        </span>
        <button
          ref={iconButton}
          type="button"
          aria-labelledby={labelId}
          aria-describedby={hintId}
          className={cx(
            "flex size-12 items-center justify-center rounded-lg border border-field-line bg-page text-neutral-500 hover:bg-neutral-100 dark:hover:bg-neutral-800",
            FOCUS_RING,
          )}
          onClick={() => {
            editor.showView("icon");
          }}
        >
          {icon === "" ? (
            <Plus className="size-5" aria-hidden />
          ) : (
            <ActivityIcon icon={icon} color={iconColor} size={28} />
          )}
          <span id={hintId} className="sr-only">
            {icon === "" ? "None" : icon}
          </span>
        </button>
        {icon !== "" && (
          <Button
            variant="ghost"
            size="sm"
            className="h-6 px-1.5 text-xs"
            onClick={() => {
              editor.setIcon("");
            }}
          >
            Remove icon
          </Button>
        )}
      </div>
      <TextField
        className="min-w-0 flex-1"
        label="Activity Name"
        placeholder="e.g., Play Tennis"
        value={name}
        onChange={editor.setName}
        onBlur={editor.leaveName}
        error={editor.shownErrors.name}
        autoComplete="off"
        ref={nameField}
      />
    </div>
  );
}
