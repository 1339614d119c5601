import { HistoryView } from "./HistoryView";

/** The history ("/history"), loaded as its own chunk. */
export function HistoryPage() {
  return <HistoryView />;
}
