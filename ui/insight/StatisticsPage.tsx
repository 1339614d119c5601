import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

/** Statistics ("/statistics"), loaded as its own chunk. */
export function StatisticsPage() {
  return (
    <ScreenPlaceholder
      title="Statistics"
      description="View time tracking statistics by activity or area"
    />
  );
}
