import type { ReactNode } from "react";
import { cx } from "../../core/ui/cx";

interface PeriodSectionProps {
  title: ReactNode;
  /** "Today" or "Current". */
  badge?: string | null;
  total: string;
  action?: ReactNode;
  children: ReactNode;
  /** A day inside a run of days: lighter, without a card of its own. */
  nested?: boolean;
}

/** A day, a run of days, a week or a month of the lists, with its total. */
export function PeriodSection({
  title,
  badge,
  total,
  action,
  children,
  nested = false,
}: PeriodSectionProps) {
  const Heading = nested ? "h4" : "h3";
  return (
    <section
      className={cx(
        // Off screen a section is neither laid out nor painted: a month holds hundreds of rows.
        "[contain-intrinsic-size:auto_160px] [content-visibility:auto]",
        nested
          ? "border-t border-line first:border-t-0"
          : "overflow-hidden rounded-xl border border-line bg-surface",
      )}
    >
      <header
        className={cx(
          "flex items-center gap-2 px-4",
          nested
            ? "pt-2.5 pb-1"
            : "border-b border-line bg-neutral-50 py-2.5 dark:bg-neutral-900/60",
        )}
      >
        <Heading
          className={cx(
            "min-w-0 truncate font-semibold",
            nested ? "text-xs text-muted" : "text-sm",
          )}
        >
          {title}
        </Heading>
        {badge && (
          <span className="rounded-full bg-blue-50 px-2 py-0.5 text-[11px] font-medium text-blue-700 dark:bg-blue-950 dark:text-blue-300">
            {badge}
          </span>
        )}
        <span className={cx("ml-auto font-semibold tabular-nums", nested ? "text-xs" : "text-sm")}>
          {total}
        </span>
        {action}
      </header>
      {children}
    </section>
  );
}

/** The period's total at the foot of the list. */
export function PeriodFooter({ label, total }: { label: string; total: string }) {
  return (
    <footer className="mt-4 flex items-center justify-between rounded-xl border border-line bg-surface px-4 py-3">
      <span className="text-sm font-semibold">{label}</span>
      <span className="text-base font-semibold tabular-nums">{total}</span>
    </footer>
  );
}
