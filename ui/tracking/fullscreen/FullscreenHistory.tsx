import { lazy, Suspense } from "react";
import { ScreenLoading } from "../../core/ui/ScreenLoading";

// The history comes in its own chunk, fetched the first time fullscreen opens.
const HistoryView = lazy(async () => ({
  default: (await import("../../history/HistoryView")).HistoryView,
}));

/** Fullscreen's second page: the history, as its own screen draws it. */
export function FullscreenHistory() {
  return (
    <Suspense fallback={<ScreenLoading />}>
      <HistoryView />
    </Suspense>
  );
}
