import type { ReactNode } from "react";
import { cx } from "../../core/ui/cx";
import { MUTED_TEXT } from "../../core/ui/styles";

interface ScheduleCardProps {
  title: string;
  /** The header's total, "Total: 2h 30m". */
  total: string;
  footer: string;
  footerTotal: string;
  children: ReactNode;
}

/** The frame of a weekly or monthly schedule: a titled card with its total twice. */
export function ScheduleCard({ title, total, footer, footerTotal, children }: ScheduleCardProps) {
  return (
    <section
      aria-label={title}
      className="flex flex-col rounded-lg border border-line bg-neutral-50/60 dark:bg-neutral-950/40"
    >
      <header className="flex items-center justify-between gap-3 border-b border-line px-3 py-2">
        <h4 className="text-sm font-semibold">{title}</h4>
        <span className={cx("text-xs tabular-nums", MUTED_TEXT)}>{total}</span>
      </header>
      <div className="px-3 py-2">{children}</div>
      <footer className="flex items-center justify-between gap-3 border-t border-line px-3 py-2 text-sm">
        <span className="font-medium">{footer}</span>
        <span className="font-semibold tabular-nums">{footerTotal}</span>
      </footer>
    </section>
  );
}
