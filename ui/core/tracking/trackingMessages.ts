import type { IncomingLiveMessage, LiveMessage } from "../live/liveMessages";
import type { TimeEntry } from "../records";
import { todayCreditSeconds } from "./timeRules";
import type { TrackingState } from "./trackingState";

interface TrackedTimeCredit {
  activityId: number;
  seconds: number;
}

/** What one live message does: a change of the latest state, credits, and whether to reload. */
export interface MessageOutcome {
  update: ((state: TrackingState) => TrackingState) | null;
  /** Seconds of finished entries that fall on today, added to their activities' totals first. */
  credits: TrackedTimeCredit[];
  /** Mark the per-period answers stale and reload the catalogue. */
  reload: boolean;
  known: boolean;
}

const running = (entry: TimeEntry | null) => (state: TrackingState) => ({
  ...state,
  currentEntry: entry,
  error: null,
});

function creditFor(entry: TimeEntry | null | undefined, now: number): TrackedTimeCredit[] {
  if (!entry?.end_time || typeof entry.activity_id !== "number") return [];
  return [{ activityId: entry.activity_id, seconds: todayCreditSeconds(entry, now) }];
}

/** Changes the state only when the running entry is one of `ids`. */
function whenRunningIn(ids: (number | undefined)[], next: (state: TrackingState) => TrackingState) {
  return (state: TrackingState) =>
    state.currentEntry !== null && ids.includes(state.currentEntry.id) ? next(state) : state;
}

function outcome(
  update: MessageOutcome["update"],
  reload: boolean,
  credits: TrackedTimeCredit[] = [],
): MessageOutcome {
  return { update, credits, reload, known: true };
}

export function trackingMessageOutcome(
  incoming: IncomingLiveMessage,
  now: number = Date.now(),
): MessageOutcome {
  const message = incoming as LiveMessage;
  switch (message.type) {
    case "tracking_started":
      return outcome(running(message.entry), true);
    case "tracking_stopped":
      return outcome(running(null), true, creditFor(message.entry, now));
    case "tracking_switched":
      return outcome(running(message.new_entry), true, creditFor(message.old_entry, now));
    case "current_state":
      return outcome(
        (state) => ({
          ...state,
          currentEntry: message.entry ?? null,
          isLoading: false,
          error: null,
        }),
        false,
      );
    case "entry_deleted":
      return outcome(whenRunningIn([message.entry_id], running(null)), true);
    case "entry_activity_replaced":
      return outcome(
        whenRunningIn(
          [message.entry.id, ...(message.merged_entry_ids ?? [])],
          running(message.entry),
        ),
        true,
      );
    case "entry_split":
      return outcome(message.second_entry.is_active ? running(message.second_entry) : null, true);
    case "entries_adjusted": {
      const entry = message.entry?.is_active ? message.entry : null;
      return outcome(whenRunningIn(message.removed_entry_ids ?? [], running(entry)), true);
    }
    case "entry_created":
      return outcome(null, true);
    case "error":
      return outcome((state) => ({ ...state, error: message.message }), false);
    default:
      return { update: null, credits: [], reload: false, known: false };
  }
}
