import { PageHeader } from "../core/frame/PageHeader";
import { HistoryView } from "./HistoryView";

/** The history ("/history"), loaded as its own chunk. */
export function HistoryPage() {
  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader title="History" />
      <HistoryView />
    </main>
  );
}
