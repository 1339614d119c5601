// Changes to the day timeline's own copy of the day's entries, from live messages and from the
// answers to its edits. Each is a function of the latest list, so patches and fetched lists may
// arrive in any order. The list stays sorted by `start_time`, latest first.
import type { IncomingLiveMessage, LiveMessage } from "../../core/live/liveMessages";
import type { TimeEntry } from "../../core/records";
import { belongsToDay, type DayBounds } from "./displayEntries";

type Entries = readonly TimeEntry[];

function sortLatestFirst(entries: Entries): TimeEntry[] {
  return [...entries].sort((a, b) => Date.parse(b.start_time) - Date.parse(a.start_time));
}

function without(entries: Entries, ids: readonly number[]): TimeEntry[] {
  return entries.filter((entry) => !ids.includes(entry.id));
}

/** Replaces the entry with the same id; `add` also adds it when it is missing. */
function put(entries: Entries, entry: TimeEntry, add: boolean): TimeEntry[] {
  const at = entries.findIndex((candidate) => candidate.id === entry.id);
  if (at < 0) return add ? [...entries, entry] : [...entries];
  return entries.map((candidate, i) => (i === at ? entry : candidate));
}

function isKnown(message: IncomingLiveMessage): message is LiveMessage {
  return [
    "tracking_started",
    "tracking_stopped",
    "tracking_switched",
    "entry_deleted",
    "entry_activity_replaced",
    "entry_split",
    "entries_adjusted",
  ].includes(message.type);
}

/** The list after a live message; the same list for messages that do not touch it. */
export function applyLiveMessage(
  entries: Entries,
  message: IncomingLiveMessage,
  bounds: DayBounds,
  now: number,
): Entries {
  if (!isKnown(message)) return entries;
  const onDay = (entry: TimeEntry) => belongsToDay(entry, bounds, now);
  switch (message.type) {
    case "tracking_started":
      return onDay(message.entry) ? sortLatestFirst(put(entries, message.entry, true)) : entries;
    case "tracking_stopped":
      return put(entries, message.entry, false);
    case "tracking_switched": {
      const replaced = put(entries, message.old_entry, false);
      if (!onDay(message.new_entry)) return replaced;
      return sortLatestFirst(put(replaced, message.new_entry, true));
    }
    case "entry_deleted":
      return without(entries, [message.entry_id]);
    case "entry_activity_replaced":
      return sortLatestFirst(
        put(without(entries, message.merged_entry_ids ?? []), message.entry, false),
      );
    case "entry_split": {
      const { first_entry: first, second_entry: second } = message;
      return sortLatestFirst([...without(entries, [first.id, second.id]), first, second]);
    }
    case "entries_adjusted": {
      let next = without(entries, message.removed_entry_ids ?? []);
      if (message.entry) next = put(next, message.entry, false);
      if (message.adjacent_entry) next = put(next, message.adjacent_entry, false);
      return next;
    }
    default:
      return entries;
  }
}

/** After a replace or an add: the merged entries leave, the answer's entry is put in. */
export function applyMerge(
  entries: Entries,
  removedIds: readonly number[],
  answer: { entry: TimeEntry; merged_entry_ids?: readonly number[] | null },
): TimeEntry[] {
  const left = without(entries, [...removedIds, ...(answer.merged_entry_ids ?? [])]);
  return sortLatestFirst(put(left, answer.entry, true));
}

/** After a split: the entry leaves, both parts are put in. */
export function applySplit(
  entries: Entries,
  splitId: number,
  answer: { first_entry: TimeEntry; second_entry: TimeEntry },
): TimeEntry[] {
  const left = without(entries, [splitId]);
  return sortLatestFirst(put(put(left, answer.first_entry, true), answer.second_entry, true));
}

/**
 * After a moved edge: the entry's end (top edge) or start (bottom edge) becomes the new instant,
 * and for a shared edge the upper neighbour starts there too.
 */
export function applyAdjustedEdge(
  entries: Entries,
  entryId: number,
  edge: "top" | "bottom",
  instant: string,
  sharedNeighbourId: number | null,
): TimeEntry[] {
  return entries.map((entry) => {
    if (entry.id === entryId) {
      return edge === "top" ? { ...entry, end_time: instant } : { ...entry, start_time: instant };
    }
    if (entry.id === sharedNeighbourId) return { ...entry, start_time: instant };
    return entry;
  });
}

export function removeEntry(entries: Entries, id: number): TimeEntry[] {
  return without(entries, [id]);
}
