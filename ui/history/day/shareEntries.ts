import type { TimeEntry } from "../../core/records";

// A refetched day usually holds the entries it held before. Keeping the earlier record objects
// (and the earlier list, when nothing changed) lets memoised rows skip their redraw.

function sameRecord(a: TimeEntry, b: TimeEntry): boolean {
  if (a === b) return true;
  const keys = Object.keys(a) as (keyof TimeEntry)[];
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => a[key] === b[key]);
}

/** `next`, with every record equal to one of `previous` (same id) replaced by that one. */
export function shareEntries(
  previous: readonly TimeEntry[] | undefined,
  next: readonly TimeEntry[],
): readonly TimeEntry[] {
  if (!previous || previous === next) return next;
  const byId = new Map(previous.map((entry) => [entry.id, entry]));
  let changed = previous.length !== next.length;
  const shared = next.map((entry, i) => {
    const before = byId.get(entry.id);
    const kept = before && sameRecord(before, entry) ? before : entry;
    if (kept !== previous[i]) changed = true;
    return kept;
  });
  return changed ? shared : previous;
}
