// How the tour moves between its steps. Conditions are asked lazily, at the moment of a move,
// because they look at the page as it stands then.

export type Holds = (index: number) => boolean;

export type Move =
  | { kind: "go"; index: number }
  | { kind: "complete" }
  /** Back from the first step: the previous screen takes over. */
  | { kind: "previous-screen" }
  | { kind: "stay" };

/** The first step shown: 0, or with `fromEnd` the last step that holds (the last when none). */
export function startIndex(count: number, holds: Holds, fromEnd: boolean): number {
  if (!fromEnd || count === 0) return 0;
  for (let index = count - 1; index >= 0; index--) if (holds(index)) return index;
  return count - 1;
}

/** Forward from `index` (after any `onNext` declined to take over). */
export function forwardMove(count: number, index: number, holds: Holds, finishes: boolean): Move {
  if (finishes) return { kind: "complete" };
  for (let next = index + 1; next < count; next++)
    if (holds(next)) return { kind: "go", index: next };
  return { kind: "complete" };
}

/** Back from `index`: the previous step that holds, else the previous screen when there is one. */
export function backMove(index: number, holds: Holds, hasPreviousScreen: boolean): Move {
  for (let previous = index - 1; previous >= 0; previous--)
    if (holds(previous)) return { kind: "go", index: previous };
  return hasPreviousScreen ? { kind: "previous-screen" } : { kind: "stay" };
}

/** Whether a Back button is offered at all. */
export function offersBack(index: number, hasPreviousScreen: boolean): boolean {
  return index > 0 || hasPreviousScreen;
}

/** "<position in the whole tour> / <whole tour>". */
export function counterText(offset: number, index: number, total: number): string {
  return `${offset + index + 1} / ${total}`;
}
