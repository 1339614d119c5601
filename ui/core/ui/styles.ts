// Class lists the kit's pieces share, so that every screen looks like the frame.

/**
 * The keyboard focus ring: shown for keyboard focus only, never for a mouse press; its colour is
 * the style sheet's focus token, at least 3:1 against the page in both themes. (No
 * `outline-none` beside it: that would also hide the ring's own outline.)
 */
export const FOCUS_RING =
  "focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-focus";

/** A raised surface: dialogs, menus and pop-overs. */
export const SURFACE =
  "border border-line bg-surface text-neutral-900 shadow-lg dark:text-neutral-100";

/** The dimmed layer behind a modal dialog. */
export const OVERLAY = "fixed inset-0 z-50 bg-neutral-950/50 backdrop-blur-[1px]";

/** Secondary text: descriptions, hints, counts. */
export const MUTED_TEXT = "text-muted";

/** A row of a menu or list that the keyboard highlights. */
export const MENU_ITEM =
  "relative flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none select-none data-[disabled]:pointer-events-none data-[disabled]:opacity-50 data-[highlighted]:bg-neutral-100 dark:data-[highlighted]:bg-neutral-800";
