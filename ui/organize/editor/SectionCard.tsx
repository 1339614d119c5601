import { ChevronDown } from "lucide-react";
import type { ReactNode } from "react";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "../../core/ui/Collapsible";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { Switch } from "../../core/ui/Switch";

interface SectionCardProps {
  title: string;
  subtitle: string;
  open: boolean;
  /** Whether the header may open the section at all. */
  canOpen: boolean;
  onOpenChange: (open: boolean) => void;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  /** Shown in the header beside the switch (the split's small ring). */
  aside?: ReactNode;
  children: ReactNode;
  anchor: Record<string, string>;
}

/** A collapsible card of the editor with a switch in its header. */
export function SectionCard({
  title,
  subtitle,
  open,
  canOpen,
  onOpenChange,
  checked,
  onCheckedChange,
  aside,
  children,
  anchor,
}: SectionCardProps) {
  return (
    <Collapsible
      open={open}
      onOpenChange={onOpenChange}
      className="rounded-lg border border-line"
      {...anchor}
    >
      <div className="flex items-center gap-3 px-3 py-2.5">
        <CollapsibleTrigger
          disabled={!canOpen}
          className={cx(
            "-my-1 -ml-1 flex min-w-0 flex-1 items-center gap-2 rounded-md px-1 py-1 text-left enabled:hover:bg-neutral-50 disabled:cursor-default dark:enabled:hover:bg-neutral-800/60",
            FOCUS_RING,
          )}
        >
          <ChevronDown
            className={cx(
              "size-4 shrink-0 text-neutral-500 transition-transform",
              !open && "-rotate-90",
              !canOpen && "opacity-40",
            )}
            aria-hidden
          />
          <span className="flex min-w-0 flex-col">
            <span className="text-sm font-semibold">{title}</span>
            <span className={cx("truncate text-xs", MUTED_TEXT)}>{subtitle}</span>
          </span>
        </CollapsibleTrigger>
        {aside}
        <Switch aria-label={title} checked={checked} onCheckedChange={onCheckedChange} />
      </div>
      <CollapsibleContent className="border-t border-line px-3 py-3">{children}</CollapsibleContent>
    </Collapsible>
  );
}
