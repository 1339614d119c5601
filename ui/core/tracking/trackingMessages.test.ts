import { describe, expect, it } from "vitest";
import type { IncomingLiveMessage } from "../live/liveMessages";
import { timeEntry } from "../../testing/records";
import { trackingMessageOutcome } from "./trackingMessages";
import type { TrackingState } from "./trackingState";

const NOW = new Date("2024-03-05T12:00:00").getTime();
const localIso = (text: string) => new Date(text).toISOString();

const running = timeEntry({ id: 5, activity_id: 10, start_time: localIso("2024-03-05T09:00:00") });
const other = timeEntry({ id: 9, activity_id: 20 });
const finishedAcrossMidnight = timeEntry({
  id: 5,
  activity_id: 10,
  start_time: localIso("2024-03-04T23:00:00"),
  end_time: localIso("2024-03-05T01:30:00"),
});
const finishedYesterday = timeEntry({
  id: 4,
  activity_id: 11,
  start_time: localIso("2024-03-04T20:00:00"),
  end_time: localIso("2024-03-04T22:00:00"),
});
const inactive = timeEntry({ id: 5, end_time: localIso("2024-03-05T10:00:00") });

function state(fields: Partial<TrackingState> = {}): TrackingState {
  return {
    currentEntry: running,
    isLoading: false,
    error: "old failure",
    ...fields,
  };
}

type Row = [
  string,
  IncomingLiveMessage,
  TrackingState,
  Partial<TrackingState>,
  { activityId: number; seconds: number }[],
  boolean,
];

// name, message, state before, expected change, credits, reload
const rows: Row[] = [
  [
    "tracking_started",
    { type: "tracking_started", entry: other },
    state(),
    { currentEntry: other, error: null },
    [],
    true,
  ],
  [
    "tracking_stopped credits only the part after midnight",
    { type: "tracking_stopped", entry: finishedAcrossMidnight },
    state(),
    { currentEntry: null, error: null },
    [{ activityId: 10, seconds: 5400 }],
    true,
  ],
  [
    "tracking_stopped of an entry that ended before today credits 0",
    { type: "tracking_stopped", entry: finishedYesterday },
    state(),
    { currentEntry: null, error: null },
    [{ activityId: 11, seconds: 0 }],
    true,
  ],
  [
    "tracking_switched credits the old entry",
    { type: "tracking_switched", old_entry: finishedAcrossMidnight, new_entry: other },
    state(),
    { currentEntry: other, error: null },
    [{ activityId: 10, seconds: 5400 }],
    true,
  ],
  [
    "current_state with null ends loading with nothing running",
    { type: "current_state", entry: null },
    state({ isLoading: true }),
    { currentEntry: null, isLoading: false, error: null },
    [],
    false,
  ],
  [
    "current_state with an entry",
    { type: "current_state", entry: other },
    state({ currentEntry: null, isLoading: true }),
    { currentEntry: other, isLoading: false, error: null },
    [],
    false,
  ],
  [
    "entry_deleted of the running entry",
    { type: "entry_deleted", entry_id: 5 },
    state(),
    { currentEntry: null, error: null },
    [],
    true,
  ],
  ["entry_deleted of another entry", { type: "entry_deleted", entry_id: 6 }, state(), {}, [], true],
  [
    "entry_activity_replaced of the running entry",
    { type: "entry_activity_replaced", entry: { ...running, activity_id: 30 } },
    state(),
    { currentEntry: { ...running, activity_id: 30 }, error: null },
    [],
    true,
  ],
  [
    "entry_activity_replaced that merged the running entry into another",
    { type: "entry_activity_replaced", entry: other, merged_entry_ids: [3, 5] },
    state(),
    { currentEntry: other, error: null },
    [],
    true,
  ],
  [
    "entry_activity_replaced of an unrelated entry",
    { type: "entry_activity_replaced", entry: other, merged_entry_ids: null },
    state(),
    {},
    [],
    true,
  ],
  [
    "entry_activity_replaced with nothing running",
    { type: "entry_activity_replaced", entry: other },
    state({ currentEntry: null }),
    {},
    [],
    true,
  ],
  [
    "entry_split whose second part runs",
    { type: "entry_split", first_entry: inactive, second_entry: other },
    state(),
    { currentEntry: other, error: null },
    [],
    true,
  ],
  [
    "entry_split whose second part does not run",
    { type: "entry_split", first_entry: inactive, second_entry: { ...other, is_active: false } },
    state(),
    {},
    [],
    true,
  ],
  [
    "entries_adjusted removing the running entry, with an active entry",
    { type: "entries_adjusted", entry: other, adjacent_entry: null, removed_entry_ids: [5] },
    state(),
    { currentEntry: other, error: null },
    [],
    true,
  ],
  [
    "entries_adjusted removing the running entry, with an inactive entry",
    { type: "entries_adjusted", entry: inactive, adjacent_entry: null, removed_entry_ids: [5] },
    state(),
    { currentEntry: null, error: null },
    [],
    true,
  ],
  [
    "entries_adjusted that only moves the running entry's start",
    {
      type: "entries_adjusted",
      entry: { ...running, start_time: localIso("2024-03-05T08:00:00") },
      removed_entry_ids: [],
    },
    state(),
    {},
    [],
    true,
  ],
  ["entry_created", { type: "entry_created" }, state(), {}, [], true],
  [
    "error",
    { type: "error", message: "Activity not found" },
    state({ error: null }),
    { error: "Activity not found" },
    [],
    false,
  ],
];

describe("live tracking messages", () => {
  it.each(rows)("%s", (_, message, before, change, credits, reload) => {
    const result = trackingMessageOutcome(message, NOW);
    const after = result.update ? result.update(before) : before;
    expect(after).toEqual({ ...before, ...change });
    expect(result.credits).toEqual(credits);
    expect(result.reload).toBe(reload);
    expect(result.known).toBe(true);
  });

  it("leaves unknown types alone and reports them", () => {
    const result = trackingMessageOutcome({ type: "tracking_paused" }, NOW);
    expect(result).toEqual({ update: null, credits: [], reload: false, known: false });
  });
});
