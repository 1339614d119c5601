import { TriangleAlert } from "lucide-react";
import { Component, type ErrorInfo, type ReactNode } from "react";
import { loadPageLocation } from "../pageLocation";
import { TokenStorage } from "../storage/tokenStorage";

interface State {
  failed: boolean;
}

/** Replaces a screen that failed to draw; the one way out is a fresh sign-in. */
export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  override state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  override componentDidCatch(error: Error, info: ErrorInfo): void {
    console.error("ErrorBoundary caught an error:", error, info);
  }

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="flex min-h-screen items-center justify-center bg-neutral-50 p-6 dark:bg-neutral-950">
        <div className="w-full max-w-sm rounded-xl border border-neutral-200 bg-white p-8 text-center shadow-sm dark:border-neutral-800 dark:bg-neutral-900">
          <TriangleAlert className="mx-auto mb-4 size-12 text-amber-500" aria-hidden />
          <h1 className="mb-2 text-xl font-semibold">Something went wrong</h1>
          <p className="mb-6 text-sm text-neutral-600 dark:text-neutral-400">
            An unexpected error occurred. Please try signing in again.
          </p>
          <button
            type="button"
            className="w-full rounded-md bg-neutral-900 px-4 py-2 text-sm font-medium text-white hover:bg-neutral-800 dark:bg-white dark:text-neutral-900 dark:hover:bg-neutral-200"
            onClick={() => {
              TokenStorage.clearTokens();
              loadPageLocation("/signin");
            }}
          >
            Sign In
          </button>
        </div>
      </div>
    );
  }
}
