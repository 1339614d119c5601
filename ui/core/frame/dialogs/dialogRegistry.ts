import { createContext, useContext, useEffect } from "react";

export interface DialogRegistry {
  /** Registers a close action; the returned function takes it off again. */
  register(close: () => void): () => void;
  /** Closes the most recently registered dialog; false when none is open. */
  closeTopDialog(): boolean;
}

export const DialogRegistryContext = createContext<DialogRegistry | null>(null);

export function useDialogRegistry(): DialogRegistry {
  const value = useContext(DialogRegistryContext);
  if (!value) throw new Error("useDialogRegistry must be used within a DialogProvider");
  return value;
}

/** Keeps an open dialog in the registry while `open` is true. */
export function useRegisterDialog(open: boolean, close: () => void): void {
  const registry = useContext(DialogRegistryContext);
  useEffect(() => {
    if (!open || !registry) return;
    return registry.register(close);
  }, [open, close, registry]);
}
