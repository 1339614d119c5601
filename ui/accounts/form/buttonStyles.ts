export const LINK_BUTTON =
  "flex w-full items-center justify-center gap-2 rounded-md px-4 py-2 text-sm font-medium text-neutral-600 hover:text-neutral-900 disabled:cursor-not-allowed disabled:opacity-50 dark:text-neutral-400 dark:hover:text-neutral-100";
export const OUTLINE_BUTTON =
  "flex w-full items-center justify-center gap-2 rounded-md border border-neutral-300 px-4 py-2 text-sm font-medium hover:bg-neutral-100 dark:border-neutral-700 dark:hover:bg-neutral-800";
export const SOLID_BUTTON =
  "flex w-full items-center justify-center gap-2 rounded-md bg-neutral-900 px-4 py-2 text-sm font-medium text-white hover:bg-neutral-800 dark:bg-white dark:text-neutral-900 dark:hover:bg-neutral-200";
export const TEXT_LINK = "font-medium text-sky-700 hover:underline dark:text-sky-400";
