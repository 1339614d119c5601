// Structural sharing: a fresh answer keeps the objects of the records that did not change, so
// that a refetch redraws only what it changed (screens memoise on record identity).

/** Whether two JSON values are equal in every member. */
export function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a) && Array.isArray(b)) {
    return a.length === b.length && a.every((item, i) => sameJson(item, b[i]));
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  return keys.every((key) => Object.hasOwn(right, key) && sameJson(left[key], right[key]));
}

/**
 * `next` with each record equal to the previous record of the same key replaced by that
 * previous object; the previous list itself when nothing changed at all.
 */
export function shareRecords<T>(
  previous: readonly T[],
  next: readonly T[],
  keyOf: (record: T) => unknown,
): T[] {
  const before = new Map(previous.map((record) => [keyOf(record), record]));
  let unchanged = previous.length === next.length;
  const shared = next.map((record, i) => {
    const old = before.get(keyOf(record));
    const kept = old !== undefined && sameJson(old, record) ? old : record;
    if (kept !== previous[i]) unchanged = false;
    return kept;
  });
  return unchanged ? (previous as T[]) : shared;
}
