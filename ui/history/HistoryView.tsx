import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/**
 * The history: the content of "/history" and the second page of the track screen's fullscreen
 * mode. It takes no properties: it follows the address and the root's `data-fullscreen` itself.
 */
export function HistoryView() {
  return <ScreenPlaceholder title="History" />;
}
