import * as RadixDialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cx } from "./cx";
import { FOCUS_RING, MUTED_TEXT, OVERLAY, SURFACE } from "./styles";
import { tourHoldsDialogs } from "./tourDialogStep";

export const Dialog = RadixDialog.Root;
export const DialogTrigger = RadixDialog.Trigger;

type Width = "sm" | "md" | "lg" | "xl";

const WIDTHS: Record<Width, string> = {
  sm: "max-w-sm",
  md: "max-w-md",
  lg: "max-w-lg",
  xl: "max-w-2xl",
};

interface DialogContentProps extends Omit<ComponentProps<typeof RadixDialog.Content>, "title"> {
  /** The dialog's heading; it also names the dialog for assistive technology. */
  title: ReactNode;
  description?: ReactNode;
  /** A cross in the corner; dialogs that close only through their buttons leave it out. */
  showClose?: boolean;
  width?: Width;
}

/** A modal dialog: focus stays inside, Escape and a click beside it close it. */
export function DialogContent({
  title,
  description,
  showClose = false,
  width = "md",
  className,
  children,
  onInteractOutside,
  ...rest
}: DialogContentProps) {
  return (
    <RadixDialog.Portal>
      <RadixDialog.Overlay className={OVERLAY} />
      <RadixDialog.Content
        className={cx(
          SURFACE,
          WIDTHS[width],
          // Centred by its margins, not by a transform: a transform would make the box the frame
          // of every fixed layer inside it, and a tour's spotlight there must cover the window.
          "fixed inset-0 z-50 m-auto flex h-fit max-h-[85vh] w-[calc(100vw-2rem)] flex-col gap-4 overflow-y-auto rounded-xl p-6 outline-none",
          className,
        )}
        // Without a description Radix expects an explicit "none".
        {...(description === undefined && { "aria-describedby": undefined })}
        onInteractOutside={(event) => {
          if (tourHoldsDialogs()) event.preventDefault();
          onInteractOutside?.(event);
        }}
        {...rest}
      >
        <div className="flex flex-col gap-1.5 pr-6">
          <RadixDialog.Title className="text-lg leading-tight font-semibold">
            {title}
          </RadixDialog.Title>
          {description !== undefined && (
            <RadixDialog.Description className={cx("text-sm", MUTED_TEXT)}>
              {description}
            </RadixDialog.Description>
          )}
        </div>
        {children}
        {showClose && (
          <RadixDialog.Close
            aria-label="Close"
            className={cx(
              "absolute top-4 right-4 rounded-md p-1 text-neutral-500 hover:bg-neutral-100 hover:text-neutral-900 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
              FOCUS_RING,
            )}
          >
            <X className="size-4" aria-hidden />
          </RadixDialog.Close>
        )}
      </RadixDialog.Content>
    </RadixDialog.Portal>
  );
}

/** The row of buttons at the foot of a dialog, the main action last. */
export function DialogFooter({ className, ...rest }: ComponentProps<"div">) {
  return (
    <div
      className={cx("mt-2 flex flex-col-reverse gap-2 sm:flex-row sm:justify-end", className)}
      {...rest}
    />
  );
}
