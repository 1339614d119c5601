import { ChevronsUpDown, X } from "lucide-react";
import { useState } from "react";
import { areaColor } from "../../catalogue/areaColor";
import type { Area } from "../../core/records";
import { IconButton } from "../../core/ui/Button";
import { cx } from "../../core/ui/cx";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { INPUT_CLASS } from "../../core/ui/TextField";
import type { AssignmentRow } from "./formState";

const Dot = ({ color }: { color: string }) => (
  <span className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} aria-hidden />
);

interface AssignmentLineProps {
  row: AssignmentRow;
  index: number;
  /** The areas this line may choose: those no other line uses. */
  choices: readonly Area[];
  areas: readonly Area[];
  onArea: (index: number, areaId: number) => void;
  onType: (index: number, text: string) => void;
  onRemove: (index: number) => void;
}

/** One share of the split: its area, its percentage, and a way to take it out. */
export function AssignmentLine({
  row,
  index,
  choices,
  areas,
  onArea,
  onType,
  onRemove,
}: AssignmentLineProps) {
  const area = areas.find((candidate) => candidate.id === row.area_id);
  // While the field has focus it shows what is typed; the row holds the value kept within 1..100.
  const [draft, setDraft] = useState<string | null>(null);
  const shown = draft ?? (row.percentage === 0 ? "" : String(row.percentage));
  const place = `Area ${index + 1}`;
  return (
    <li className="flex items-center gap-2">
      <DropdownMenu>
        <DropdownMenuTrigger
          aria-label={`${place}: ${area?.name ?? "Select area..."}`}
          className={cx(
            "flex h-9 min-w-0 flex-1 items-center gap-2 rounded-md border border-field-line bg-page px-3 text-left text-sm hover:bg-neutral-50 dark:hover:bg-neutral-900",
            FOCUS_RING,
          )}
        >
          {area ? (
            <>
              <Dot color={areaColor(area)} />
              <span className="flex-1 truncate">{area.name}</span>
            </>
          ) : (
            <span className={cx("flex-1 truncate", MUTED_TEXT)}>Select area...</span>
          )}
          <ChevronsUpDown className="size-4 shrink-0 opacity-50" aria-hidden />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start" className="max-h-64 min-w-48 overflow-y-auto">
          <DropdownMenuRadioGroup
            value={row.area_id === null ? "" : String(row.area_id)}
            onValueChange={(value) => {
              onArea(index, Number(value));
            }}
          >
            {choices.map((choice) => (
              <DropdownMenuRadioItem key={choice.id} value={String(choice.id)}>
                <Dot color={areaColor(choice)} />
                <span className="truncate">{choice.name}</span>
              </DropdownMenuRadioItem>
            ))}
          </DropdownMenuRadioGroup>
        </DropdownMenuContent>
      </DropdownMenu>
      <div className="relative w-24 shrink-0">
        <input
          type="text"
          inputMode="numeric"
          aria-label={`${place} percentage`}
          value={shown}
          className={cx(INPUT_CLASS, "border-field-line pr-7 text-right tabular-nums")}
          onFocus={() => {
            setDraft(shown);
          }}
          onBlur={() => {
            setDraft(null);
          }}
          onChange={(event) => {
            const text = event.target.value.replace(/[^0-9]/g, "").slice(0, 3);
            setDraft(text);
            onType(index, text);
          }}
        />
        <span
          className={cx(
            "pointer-events-none absolute top-1/2 right-3 -translate-y-1/2 text-sm",
            MUTED_TEXT,
          )}
          aria-hidden
        >
          %
        </span>
      </div>
      <IconButton
        label={`Remove ${area?.name ?? place}`}
        onClick={() => {
          onRemove(index);
        }}
        className="hover:bg-red-50 hover:text-red-600 dark:hover:bg-red-950 dark:hover:text-red-400"
      >
        <X className="size-4" aria-hidden />
      </IconButton>
    </li>
  );
}
