import { lazy, Suspense } from "react";
import { ScreenLoading } from "../../core/ui/ScreenLoading";

// The history comes in its own chunk, fetched the first time fullscreen opens.
const HistoryView = lazy(async () => ({
  default: (await import("../../history/HistoryView")).HistoryView,
}));

/** Fullscreen's second page: the history, as its own screen draws it. */
export function FullscreenHistory() {
  return (
    <div className="mx-auto max-w-6xl px-6 pt-16 pb-20">
      <Suspense fallback={<ScreenLoading />}>
        <HistoryView />
      </Suspense>
    </div>
  );
}
