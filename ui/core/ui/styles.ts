// Class lists the kit's pieces share, so that every screen looks like the frame.

/** The keyboard focus ring: shown for keyboard focus only, never for a mouse press. */
export const FOCUS_RING =
  "outline-none focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-blue-500";

/** A raised surface: dialogs, menus and pop-overs. */
export const SURFACE =
  "border border-neutral-200 bg-white text-neutral-900 shadow-lg dark:border-neutral-800 dark:bg-neutral-900 dark:text-neutral-100";

/** The dimmed layer behind a modal dialog. */
export const OVERLAY = "fixed inset-0 z-50 bg-neutral-950/50 backdrop-blur-[1px]";

/** Secondary text: descriptions, hints, counts. */
export const MUTED_TEXT = "text-neutral-500 dark:text-neutral-400";

/** A row of a menu or list that the keyboard highlights. */
export const MENU_ITEM =
  "relative flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none select-none data-[disabled]:pointer-events-none data-[disabled]:opacity-50 data-[highlighted]:bg-neutral-100 dark:data-[highlighted]:bg-neutral-800";
