import { useCallback, useRef } from "react";

/**
 * Props for a Radix menu's content: after a choice made with the pointer, the focus goes back to
 * the trigger without its focus ring. Radix cancels the trigger's pointer-down, so the browser
 * never sees the mouse and keeps treating the last input as the keyboard, ringing a mouse
 * user's button. Keyboard choices and Escape keep the ring.
 */
export function useMenuFocusReturn() {
  const byPointer = useRef(false);
  const triggerId = useRef<string | null>(null);
  // Radix labels the content by its trigger; read while mounted, the trigger outlives it.
  const ref = useCallback((node: HTMLDivElement | null) => {
    if (node) triggerId.current = node.getAttribute("aria-labelledby");
  }, []);
  const onPointerUpCapture = useCallback(() => {
    byPointer.current = true;
  }, []);
  const onKeyDownCapture = useCallback(() => {
    byPointer.current = false;
  }, []);
  const onCloseAutoFocus = useCallback((event: Event) => {
    const id = triggerId.current;
    const trigger = id ? document.getElementById(id) : null;
    if (!byPointer.current || !trigger) return;
    byPointer.current = false;
    event.preventDefault();
    trigger.focus({ preventScroll: true, focusVisible: false });
  }, []);
  return { ref, onPointerUpCapture, onKeyDownCapture, onCloseAutoFocus };
}
