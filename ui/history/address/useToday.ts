import { useEffect, useState } from "react";
import { toLocalDate } from "../../core/locale/localDate";
import type { LocalDate } from "../../core/records";

const CHECK_EVERY_MS = 60_000;

/**
 * Today's local date, checked every minute and whenever the window comes back (timers sleep
 * while it is hidden). `onNewDay` hears each change of the date.
 */
export function useToday(onNewDay?: (today: LocalDate) => void): LocalDate {
  const [today, setToday] = useState(() => toLocalDate(Date.now()));
  useEffect(() => {
    const check = () => {
      const now = toLocalDate(Date.now());
      setToday(now);
      onNewDay?.(now);
    };
    const timer = setInterval(check, CHECK_EVERY_MS);
    const onVisibility = () => {
      if (document.visibilityState === "visible") check();
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [onNewDay]);
  return today;
}
