import * as RadixCollapsible from "@radix-ui/react-collapsible";

/** A section that opens and closes; its trigger carries the open state for assistive technology. */
export const Collapsible = RadixCollapsible.Root;
export const CollapsibleTrigger = RadixCollapsible.Trigger;
export const CollapsibleContent = RadixCollapsible.Content;
