import type { ComponentProps, ReactNode } from "react";
import { cx } from "./cx";
import { MUTED_TEXT } from "./styles";

export function Card({ className, ...rest }: ComponentProps<"div">) {
  return (
    <div
      className={cx("rounded-xl border border-line bg-surface shadow-sm", className)}
      {...rest}
    />
  );
}

interface EmptyStateProps {
  title: string;
  text: string;
  /** The button that fills the empty place. */
  action?: ReactNode;
  icon?: ReactNode;
}

/** The dashed card a screen shows while it has nothing to list. */
export function EmptyState({ title, text, action, icon }: EmptyStateProps) {
  return (
    <div className="flex flex-col items-center rounded-xl border-2 border-dashed border-neutral-300 px-6 py-12 text-center dark:border-neutral-700">
      {icon && <div className={cx("mb-3", MUTED_TEXT)}>{icon}</div>}
      <h2 className="text-lg font-semibold">{title}</h2>
      <p className={cx("mt-1 mb-6 max-w-md text-sm", MUTED_TEXT)}>{text}</p>
      {action}
    </div>
  );
}
