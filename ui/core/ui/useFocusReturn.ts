import { useCallback, useRef, type RefObject } from "react";

export interface FocusReturn {
  onOpenAutoFocus: (event: Event) => void;
  onCloseAutoFocus: (event: Event) => void;
}

/**
 * Where the focus goes when a dialog closes: back to the control that opened it, or, when that
 * control is gone by then (its row was deleted, or an empty state gave way to a list), to
 * `fallback` rather than the page's body.
 */
export function useFocusReturn(fallback: RefObject<HTMLElement | null>): FocusReturn {
  const opener = useRef<Element | null>(null);
  // Radix calls this before it moves the focus into the dialog: the opener still holds it.
  const onOpenAutoFocus = useCallback(() => {
    opener.current = document.activeElement;
  }, []);
  const onCloseAutoFocus = useCallback(
    (event: Event) => {
      const from = opener.current;
      opener.current = null;
      // Radix's own pick can be stale once the dialog's content changed while open (a question
      // that turned into a refusal), so the opener is focused here too.
      const target =
        from instanceof HTMLElement && from.isConnected && from !== document.body
          ? from
          : fallback.current;
      if (!target) return;
      event.preventDefault();
      target.focus();
    },
    [fallback],
  );
  return { onOpenAutoFocus, onCloseAutoFocus };
}
