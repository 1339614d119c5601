import { useEffect, type ReactNode } from "react";
import { isSessionExpiredError } from "../api/errors";

/** Keeps an ended session out of the log; other unhandled rejections are logged once. */
export function GlobalErrorHandler({ children }: { children: ReactNode }) {
  useEffect(() => {
    const onRejection = (event: PromiseRejectionEvent) => {
      event.preventDefault();
      if (isSessionExpiredError(event.reason)) return;
      console.error("Unhandled promise rejection:", event.reason);
    };
    const onError = (event: ErrorEvent) => {
      if (isSessionExpiredError(event.error)) event.preventDefault();
    };
    window.addEventListener("unhandledrejection", onRejection);
    window.addEventListener("error", onError);
    return () => {
      window.removeEventListener("unhandledrejection", onRejection);
      window.removeEventListener("error", onError);
    };
  }, []);
  return children;
}
