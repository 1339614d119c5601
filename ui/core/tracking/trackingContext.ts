import { createContext } from "react";
import type { TrackingState } from "./trackingState";

interface TrackingOperations {
  startTracking: (activityId: number) => Promise<void>;
  switchTracking: (activityId: number) => Promise<void>;
  stopTracking: () => Promise<void>;
  deleteTimeEntry: (entryId: number) => Promise<void>;
  refreshCurrentTracking: () => Promise<void>;
  clearError: () => void;
  /** Only the mobile build has a notification to refresh. */
  refreshNotification: () => void;
}

export type TimeTrackingContextValue = TrackingState & {
  /** Whether the live channel is open. */
  isWebSocketConnected: boolean;
} & TrackingOperations;

export const TimeTrackingContext = createContext<TimeTrackingContextValue | null>(null);
