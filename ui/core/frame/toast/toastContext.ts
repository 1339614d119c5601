import { createContext } from "react";

export type ToastVariant = "info" | "success" | "error";

export interface Toast {
  id: number;
  message: string;
  variant: ToastVariant;
}

export interface ToastContextValue {
  showToast: (message: string, variant?: ToastVariant, timeoutMs?: number) => void;
}

export const ToastContext = createContext<ToastContextValue | null>(null);
