import * as RadixMenu from "@radix-ui/react-dropdown-menu";
import { Check } from "lucide-react";
import type { ComponentProps } from "react";
import { cx } from "./cx";
import { MENU_ITEM, SURFACE } from "./styles";
import { useMenuFocusReturn } from "./useMenuFocusReturn";

export const DropdownMenu = RadixMenu.Root;
export const DropdownMenuTrigger = RadixMenu.Trigger;
export const DropdownMenuRadioGroup = RadixMenu.RadioGroup;

/** The menu's list: arrow keys move, Enter chooses, Escape closes and returns focus. */
export function DropdownMenuContent({
  className,
  sideOffset = 4,
  align = "end",
  ...rest
}: ComponentProps<typeof RadixMenu.Content>) {
  const focusReturn = useMenuFocusReturn();
  return (
    <RadixMenu.Portal>
      <RadixMenu.Content
        {...focusReturn}
        sideOffset={sideOffset}
        align={align}
        className={cx(SURFACE, "z-50 min-w-40 rounded-lg p-1", className)}
        {...rest}
      />
    </RadixMenu.Portal>
  );
}

interface DropdownMenuItemProps extends ComponentProps<typeof RadixMenu.Item> {
  /** Red, for an item that deletes. */
  destructive?: boolean;
}

export function DropdownMenuItem({
  className,
  destructive = false,
  ...rest
}: DropdownMenuItemProps) {
  return (
    <RadixMenu.Item
      className={cx(
        MENU_ITEM,
        destructive && "text-red-600 data-[highlighted]:text-red-700 dark:text-red-400",
        className,
      )}
      {...rest}
    />
  );
}

/** One choice of a group where the current one is marked. */
export function DropdownMenuRadioItem({
  className,
  children,
  ...rest
}: ComponentProps<typeof RadixMenu.RadioItem>) {
  return (
    <RadixMenu.RadioItem
      className={cx(MENU_ITEM, "pr-8 data-[state=checked]:font-medium", className)}
      {...rest}
    >
      {children}
      <RadixMenu.ItemIndicator className="absolute right-2 flex items-center">
        <Check className="size-4" aria-hidden />
      </RadixMenu.ItemIndicator>
    </RadixMenu.RadioItem>
  );
}

export function DropdownMenuSeparator({
  className,
  ...rest
}: ComponentProps<typeof RadixMenu.Separator>) {
  return <RadixMenu.Separator className={cx("-mx-1 my-1 h-px bg-line", className)} {...rest} />;
}
