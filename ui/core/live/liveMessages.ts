import type { TimeEntry } from "../records";

// What the backend pushes over the live channel. Every frame is one JSON object with a `type`.

export type OutgoingLiveMessage = { type: "get_current_state" } | { type: "ping" };

export type LiveMessage =
  | { type: "current_state"; entry: TimeEntry | null }
  | { type: "tracking_started"; entry: TimeEntry }
  | { type: "tracking_stopped"; entry: TimeEntry }
  | { type: "tracking_switched"; old_entry: TimeEntry; new_entry: TimeEntry }
  | { type: "entry_deleted"; entry_id: number }
  | { type: "entry_activity_replaced"; entry: TimeEntry; merged_entry_ids?: number[] | null }
  | { type: "entry_split"; first_entry: TimeEntry; second_entry: TimeEntry }
  | {
      type: "entries_adjusted";
      entry?: TimeEntry | null;
      adjacent_entry?: TimeEntry | null;
      removed_entry_ids?: number[] | null;
    }
  | { type: "entry_created" }
  | { type: "error"; message: string };

/** Any parsed frame other than "pong"; its `type` may be one this client does not know. */
export type IncomingLiveMessage = LiveMessage | { type: string; [field: string]: unknown };
