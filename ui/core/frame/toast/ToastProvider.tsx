import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import {
  ToastContext,
  type Toast,
  type ToastContextValue,
  type ToastVariant,
} from "./toastContext";

const TOAST_TIMEOUT_MS = 4_000;

const VARIANT_STYLE: Record<ToastVariant, string> = {
  info: "border-neutral-200 bg-white text-neutral-900 dark:border-neutral-700 dark:bg-neutral-800 dark:text-neutral-100",
  success: "border-green-600 bg-green-600 text-white",
  error: "border-red-600 bg-red-600 text-white",
};

/** Notices in the top-right corner, newest last; each leaves after its time, whatever happens. */
export function ToastProvider({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
    };
  }, []);

  const showToast = useCallback(
    (message: string, variant: ToastVariant = "info", timeoutMs = TOAST_TIMEOUT_MS) => {
      const id = Date.now() + Math.random();
      setToasts((current) => [...current, { id, message, variant }]);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setToasts((current) => current.filter((toast) => toast.id !== id));
      }, timeoutMs);
      timers.current.add(timer);
    },
    [],
  );

  const value = useMemo<ToastContextValue>(() => ({ showToast }), [showToast]);

  return (
    <ToastContext value={value}>
      {children}
      <div className="pointer-events-none fixed top-4 right-4 z-[100] flex w-80 max-w-[calc(100vw-2rem)] flex-col gap-2">
        {toasts.map((toast) => (
          <div
            key={toast.id}
            role="alert"
            data-variant={toast.variant}
            className={`pointer-events-auto rounded-lg border px-4 py-3 text-sm shadow-lg ${VARIANT_STYLE[toast.variant]}`}
          >
            {toast.message}
          </div>
        ))}
      </div>
    </ToastContext>
  );
}
