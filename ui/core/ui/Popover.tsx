import * as RadixPopover from "@radix-ui/react-popover";
import type { ComponentProps } from "react";
import { cx } from "./cx";
import { SURFACE } from "./styles";

export const Popover = RadixPopover.Root;
export const PopoverTrigger = RadixPopover.Trigger;

/** A floating panel beside its trigger; Escape or a click elsewhere closes it. */
export function PopoverContent({
  className,
  sideOffset = 4,
  align = "start",
  ...rest
}: ComponentProps<typeof RadixPopover.Content>) {
  return (
    <RadixPopover.Portal>
      <RadixPopover.Content
        sideOffset={sideOffset}
        align={align}
        className={cx(SURFACE, "z-50 rounded-lg p-3 outline-none", className)}
        {...rest}
      />
    </RadixPopover.Portal>
  );
}
