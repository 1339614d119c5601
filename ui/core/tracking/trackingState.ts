import type { TimeEntry } from "../records";

export interface TrackingState {
  /** The running entry as the backend last reported it; null when nothing runs. */
  currentEntry: TimeEntry | null;
  /** Until the first load has answered, and while a start, switch or stop is under way. */
  isLoading: boolean;
  /** The last failure text (a failed command or a live "error" message). */
  error: string | null;
}

export const initialTrackingState: TrackingState = {
  currentEntry: null,
  isLoading: true,
  error: null,
};

export const signedOutTrackingState: TrackingState = {
  currentEntry: null,
  isLoading: false,
  error: null,
};
