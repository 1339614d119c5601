import { PeriodViewPage } from "./periods/PeriodViewPage";

// The daily, weekly and monthly views are one design over three periods: one chunk.

export function DailyPage() {
  return <PeriodViewPage kind="daily" />;
}

export function WeeklyPage() {
  return <PeriodViewPage kind="weekly" />;
}

export function MonthlyPage() {
  return <PeriodViewPage kind="monthly" />;
}
