import { isSameDay } from "date-fns";
import { useEffect, type RefObject } from "react";
import type { PeriodPageKind } from "./periodViewRules";

const FOLLOW_TODAY_MS = 10_000;

/**
 * The daily page moves on to the new day at midnight unless the user paged away from today
 * (`following` false); it looks every ten seconds.
 */
export function useFollowToday(
  kind: PeriodPageKind,
  date: Date,
  setDate: (date: Date) => void,
  following: RefObject<boolean>,
) {
  useEffect(() => {
    if (kind !== "daily") return;
    const timer = window.setInterval(() => {
      const now = new Date();
      if (following.current && !isSameDay(date, now)) setDate(now);
    }, FOLLOW_TODAY_MS);
    return () => {
      window.clearInterval(timer);
    };
  }, [kind, date, setDate, following]);
}
