import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** The history ("/history"), loaded as its own chunk. */
export function HistoryPage() {
  return <ScreenPlaceholder title="History" />;
}
