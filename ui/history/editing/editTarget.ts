import type { Activity, LocalDate } from "../../core/records";
import type { EntriesPatch } from "../day/useDayEntries";

/** The entry an edit dialog works on, as the timeline drew it when the dialog opened. */
export interface EditTarget {
  id: number;
  activityId: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  startTime: number;
  endTime: number;
}

/** What every edit dialog is given. */
export interface EditContext {
  day: LocalDate;
  activities: readonly Activity[];
  /** Applies an answer to the day's list. */
  patch: (day: LocalDate, change: EntriesPatch) => void;
  /** After a successful edit: the activities' totals and the running entry anew. */
  afterEdit: () => void;
}
