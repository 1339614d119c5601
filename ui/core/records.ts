// Records exchanged with the backend. Field names are the wire names; a few are camel case.
// The backend may send more fields than these; they are carried along untouched.

/** ISO 8601 instant, for example "2024-03-05T08:00:00.000Z". */
type Instant = string;
/** Local calendar day "yyyy-MM-dd". */
export type LocalDate = string;

export interface TokenPair {
  access: string;
  refresh: string;
}

export interface User {
  email: string;
  is_email_verified: boolean;
  has_password: boolean;
  timezone: string;
  /** Absent or null counts as true. */
  use_areas?: boolean | null;
  onboarding_completed: boolean;
  activity_form_tour_completed: boolean;
}

export interface SocialAccount {
  provider: string;
  name: string;
}

export interface AuthResult {
  tokens: TokenPair;
  user: User;
  social_account?: SocialAccount | null;
}

export interface Area {
  id: number;
  name: string;
  color: string | null;
}

export interface AreaAssignment {
  area_id: number;
  percentage: number;
}

export type GoalType = "minimum" | "maximum" | "exact";
export type GoalPeriodType = "daily" | "workday" | "weekend" | "weekly" | "monthly";

export interface GoalSchedule {
  type: "weekly" | "monthly";
  /** Day key ("monday".."sunday" or "1".."31") to minutes. */
  schedule: Record<string, number>;
}

export interface ActivityGoal {
  goalType: GoalType;
  periodType: GoalPeriodType;
  targetMinutes: number;
  customSchedule?: GoalSchedule | null;
}

export interface TrackedTime {
  hours: number;
  minutes: number;
  seconds: number;
}

export interface Activity {
  id: number;
  name: string;
  icon: string | null;
  icon_color: string | null;
  parent_id: number | null;
  order: number;
  trackable: boolean;
  assignments: AreaAssignment[];
  goal: ActivityGoal | null;
  created_at?: Instant;
  updated_at?: Instant;
  todayTrackedTime?: TrackedTime | null;
  /** Only in the by-date answer. */
  dailyGoalMinutes?: number | null;
  /** Only in the by-week answer. */
  weeklyGoalMinutes?: number | null;
  /** Only in the by-month answer. */
  monthlyGoalMinutes?: number | null;
}

export interface ActivityFields {
  name: string;
  icon: string | null;
  icon_color: string | null;
  parent_id: number | null;
  trackable: boolean;
  assignments: AreaAssignment[];
  goal: ActivityGoal | null;
}

export interface AreaFields {
  name: string;
  color: string | null;
}

export interface TimeEntry {
  id: number;
  activity_id: number;
  activity_name: string;
  activity_icon: string | null;
  activity_icon_color: string | null;
  start_time: Instant;
  end_time: Instant | null;
  is_active: boolean;
  today_start_time?: Instant | null;
  /** Whole minutes; when present it wins over the span of start and end. */
  duration?: number | null;
}

export interface TilePosition {
  activityId: number;
  col: number;
  row: number;
}

export interface ActivityReorderResult {
  activities: Activity[];
  rebalanced: boolean;
}

export interface AreaReorderResult {
  areas: Area[];
  rebalanced: boolean;
}

export interface StatisticsItem {
  id: number;
  name: string;
  minutes: number;
  percentage: number;
  color: string;
  gradient_colors: string[] | null;
  icon?: string | null;
  icon_color?: string | null;
}

export interface StatisticsReport {
  period: { start: LocalDate; end: LocalDate; label?: string };
  total_minutes: number;
  items: StatisticsItem[];
}

export interface HistoryPoint {
  start_date: LocalDate;
  end_date: LocalDate;
  period_label: string;
  minutes: number;
  goal_minutes: number | null;
}

export interface StatisticsHistory {
  goal_type: GoalType | null;
  data_points: HistoryPoint[];
}

/** Any JSON object the backend answers a failing request with. */
export type ApiErrorBody = Record<string, unknown>;

export interface SwitchResult {
  old_entry: TimeEntry | null;
  new_entry: TimeEntry;
}

export interface MergeResult {
  entry: TimeEntry;
  merged_entry_ids?: number[] | null;
}

export interface SplitResult {
  first_entry: TimeEntry;
  second_entry: TimeEntry;
}

export interface VerifyEmailResult {
  message: string;
  user?: User | null;
}

export type StatisticsGroupBy = "activity" | "area";
type StatisticsPeriodType = "day" | "week" | "month" | "quarter" | "year" | "custom";
export type HistoryPeriodType = "day" | "week" | "month";

export interface StatisticsQuery {
  groupBy: StatisticsGroupBy;
  periodType: StatisticsPeriodType;
  date?: LocalDate;
  startDate?: LocalDate;
  endDate?: LocalDate;
  weekStartDay?: number;
}

export interface StatisticsHistoryQuery {
  itemType: StatisticsGroupBy;
  itemId: number;
  periodType: HistoryPeriodType;
  count?: number;
  offset?: number;
  weekStartDay?: number;
}

export interface AdjustBoundaryRequest {
  entry_id: number;
  boundary: "start" | "end";
  new_time: Instant;
  selected_date: LocalDate;
}

export interface ReplaceActivityRequest {
  entry_id: number;
  new_activity_id: number;
  selected_date: LocalDate;
}

export interface SplitEntryRequest {
  entry_id: number;
  split_time: Instant;
  new_activity_id: number;
  selected_date: LocalDate;
}

export interface ManualEntryRequest {
  activity_id: number;
  start_time: Instant;
  end_time: Instant;
}

export interface ProfileFields {
  timezone?: string;
  use_areas?: boolean;
  onboarding_completed?: boolean;
  activity_form_tour_completed?: boolean;
}

export interface SignupFields {
  email: string;
  password: string;
  password_confirm: string;
  turnstile_token: string;
  timezone: string;
}

export interface LoginCredentials {
  email: string;
  password: string;
}
