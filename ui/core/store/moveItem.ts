/**
 * Moves the first item matching `isItem` to `newIndex` of the list it leaves behind.
 * Answers the very same list when the item is missing or already there.
 */
export function moveItem<T>(list: T[], isItem: (item: T) => boolean, newIndex: number): T[] {
  const from = list.findIndex(isItem);
  if (from === -1 || from === newIndex) return list;
  const moved = [...list];
  const [item] = moved.splice(from, 1) as [T];
  moved.splice(newIndex, 0, item);
  return moved;
}
