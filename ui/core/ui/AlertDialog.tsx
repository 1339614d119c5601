import * as RadixAlertDialog from "@radix-ui/react-alert-dialog";
import type { ComponentProps, ReactNode } from "react";
import { cx } from "./cx";
import { MUTED_TEXT, OVERLAY, SURFACE } from "./styles";

export const AlertDialog = RadixAlertDialog.Root;
export const AlertDialogTrigger = RadixAlertDialog.Trigger;
/** Closes the box; give it `asChild` and a kit `Button`. */
export const AlertDialogCancel = RadixAlertDialog.Cancel;
/** Closes the box after its own click; actions that wait for an answer use a plain `Button`. */
export const AlertDialogAction = RadixAlertDialog.Action;

interface AlertDialogContentProps extends Omit<
  ComponentProps<typeof RadixAlertDialog.Content>,
  "title"
> {
  title: ReactNode;
  /** A line under the heading, before the text. */
  subtitle?: ReactNode;
  /** The question or notice; a box that only shows progress has none. */
  description?: ReactNode;
  /** A glyph beside the heading (a warning sign, say). */
  icon?: ReactNode;
}

/**
 * A box that asks before something that cannot be undone. It does not close on a click beside
 * it; Escape and its buttons close it.
 */
export function AlertDialogContent({
  title,
  subtitle,
  description,
  icon,
  className,
  children,
  ...rest
}: AlertDialogContentProps) {
  return (
    <RadixAlertDialog.Portal>
      <RadixAlertDialog.Overlay className={OVERLAY} />
      <RadixAlertDialog.Content
        className={cx(
          SURFACE,
          "fixed inset-0 z-50 m-auto flex h-fit max-h-[85vh] w-[calc(100vw-2rem)] max-w-md flex-col gap-4 overflow-y-auto rounded-xl p-6 outline-none",
          className,
        )}
        // Without a description Radix expects an explicit "none".
        {...(description === undefined && { "aria-describedby": undefined })}
        {...rest}
      >
        <div className="flex items-start gap-3">
          {icon && <div className="shrink-0">{icon}</div>}
          <div className="flex min-w-0 flex-col gap-0.5">
            <RadixAlertDialog.Title className="text-lg leading-tight font-semibold">
              {title}
            </RadixAlertDialog.Title>
            {subtitle && <p className={cx("text-sm", MUTED_TEXT)}>{subtitle}</p>}
          </div>
        </div>
        {description !== undefined && (
          <RadixAlertDialog.Description className="text-sm break-words text-neutral-700 dark:text-neutral-300">
            {description}
          </RadixAlertDialog.Description>
        )}
        {children}
      </RadixAlertDialog.Content>
    </RadixAlertDialog.Portal>
  );
}
