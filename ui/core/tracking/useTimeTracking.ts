import { useContext } from "react";
import { TimeTrackingContext, type TimeTrackingContextValue } from "./trackingContext";

export function useTimeTracking(): TimeTrackingContextValue {
  const value = useContext(TimeTrackingContext);
  if (!value) throw new Error("useTimeTracking must be used within a TimeTrackingProvider");
  return value;
}
