import { useMemo, useRef, type ReactNode } from "react";
import { DialogRegistryContext, type DialogRegistry } from "./dialogRegistry";

/** Open dialogs in the order they opened, for a back action that closes the top one. */
export function DialogProvider({ children }: { children: ReactNode }) {
  const stack = useRef<(() => void)[]>([]);
  const registry = useMemo<DialogRegistry>(
    () => ({
      register(close) {
        stack.current.push(close);
        return () => {
          stack.current = stack.current.filter((entry) => entry !== close);
        };
      },
      closeTopDialog() {
        const close = stack.current.at(-1);
        if (!close) return false;
        close();
        return true;
      },
    }),
    [],
  );
  return <DialogRegistryContext value={registry}>{children}</DialogRegistryContext>;
}
