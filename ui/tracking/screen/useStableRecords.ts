import { useState } from "react";
import { shareRecords } from "../../core/store/shareRecords";

/**
 * `list` with every record equal to one handed out before replaced by that earlier object, so
 * that memoised rows skip records a recomputation did not change.
 */
export function useStableRecords<T extends { id: number }>(list: T[]): T[] {
  const [seen, setSeen] = useState(list);
  const [kept, setKept] = useState(list);
  if (seen === list) return kept;
  const shared = shareRecords(kept, list, (record) => record.id);
  setSeen(list);
  setKept(shared);
  return shared;
}
