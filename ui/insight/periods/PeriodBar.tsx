import { ChevronLeft, ChevronRight } from "lucide-react";
import { Button, IconButton } from "../../core/ui/Button";
import { Card } from "../../core/ui/Card";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";
import type { DateLabel } from "./periodViewRules";

interface PeriodBarProps {
  label: DateLabel;
  /** "day", "week" or "month": names the arrows "Previous day", "Next day", ... */
  unit: string;
  returnLabel: string;
  returnDisabled: boolean;
  onPrevious: () => void;
  onNext: () => void;
  onReturn: () => void;
}

/** Previous, the two-line date label, next, and the way back to the current period. */
export function PeriodBar({
  label,
  unit,
  returnLabel,
  returnDisabled,
  onPrevious,
  onNext,
  onReturn,
}: PeriodBarProps) {
  return (
    <Card className="flex items-center justify-between gap-3 px-3 py-2">
      <div className="flex min-w-0 items-center gap-2">
        <IconButton label={`Previous ${unit}`} onClick={onPrevious}>
          <ChevronLeft className="size-4" aria-hidden />
        </IconButton>
        <div className="min-w-44 text-center" aria-live="polite">
          <p className="text-sm font-semibold">{label.first}</p>
          <p className={cx("text-xs", MUTED_TEXT)}>{label.second}</p>
        </div>
        <IconButton label={`Next ${unit}`} onClick={onNext}>
          <ChevronRight className="size-4" aria-hidden />
        </IconButton>
      </div>
      <Button variant="outline" size="sm" disabled={returnDisabled} onClick={onReturn}>
        {returnLabel}
      </Button>
    </Card>
  );
}
