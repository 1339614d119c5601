import * as RadixSwitch from "@radix-ui/react-switch";
import type { ComponentProps } from "react";
import { cx } from "./cx";
import { FOCUS_RING } from "./styles";

/**
 * An on/off switch. Name it with `aria-label`, or with a `<label htmlFor>` pointing at its `id`.
 */
export function Switch({ className, ...rest }: ComponentProps<typeof RadixSwitch.Root>) {
  return (
    <RadixSwitch.Root
      className={cx(
        "inline-flex h-5 w-9 shrink-0 cursor-pointer items-center rounded-full border-2 border-transparent transition-colors disabled:cursor-not-allowed disabled:opacity-50",
        "bg-neutral-300 data-[state=checked]:bg-neutral-900 dark:bg-neutral-700 dark:data-[state=checked]:bg-white",
        FOCUS_RING,
        className,
      )}
      {...rest}
    >
      <RadixSwitch.Thumb className="pointer-events-none block size-4 rounded-full bg-white shadow transition-transform data-[state=checked]:translate-x-4 dark:bg-neutral-950" />
    </RadixSwitch.Root>
  );
}
