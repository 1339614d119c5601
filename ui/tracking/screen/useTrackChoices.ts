import { useCallback, useState } from "react";
import {
  TIME_PERIOD_KEY,
  VIEW_MODE_KEY,
  readPreference,
  shownTimePeriod,
  shownViewMode,
  writePreference,
  type TimePeriod,
  type ViewMode,
} from "../rules/preferences";

export interface TrackChoices {
  view: ViewMode;
  period: TimePeriod;
  setView: (view: ViewMode) => void;
  setPeriod: (period: TimePeriod) => void;
}

/** The view and the period, kept on this computer and written as soon as they change. */
export function useTrackChoices(usesAreas: boolean): TrackChoices {
  const [storedView, setStoredView] = useState(() => readPreference(VIEW_MODE_KEY));
  const [period, setPeriodState] = useState(() => shownTimePeriod(readPreference(TIME_PERIOD_KEY)));
  const setView = useCallback((next: ViewMode) => {
    setStoredView(next);
    writePreference(VIEW_MODE_KEY, next);
  }, []);
  const setPeriod = useCallback((next: TimePeriod) => {
    setPeriodState(next);
    writePreference(TIME_PERIOD_KEY, next);
  }, []);
  return { view: shownViewMode(storedView, usesAreas), period, setView, setPeriod };
}
