import { ScreenPlaceholder } from "../app/pages/ScreenPlaceholder";

// The daily, weekly and monthly views are one design over three periods: one chunk.

export function DailyPage() {
  return (
    <ScreenPlaceholder
      title="Daily View"
      description="Track your daily progress and time allocation"
    />
  );
}

export function WeeklyPage() {
  return (
    <ScreenPlaceholder
      title="Weekly View"
      description="Analyze your weekly time allocation and trends"
    />
  );
}

export function MonthlyPage() {
  return (
    <ScreenPlaceholder
      title="Monthly View"
      description="Review your monthly time allocation and progress"
    />
  );
}
