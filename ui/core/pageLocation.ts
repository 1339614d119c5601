// Whole-page navigation, kept in one place so that tests can watch it.

/** Replaces the current history entry, so that Back does not return to the page left. */
export function replacePageLocation(path: string): void {
  window.location.replace(path);
}

/** Loads the page anew at `path`. */
export function loadPageLocation(path: string): void {
  window.location.assign(path);
}

export function currentPagePath(): string {
  return window.location.pathname;
}
