// How the area split's percentages move when rows come and go or a value is typed.

/** n shares of 100 as even as whole numbers allow, the extra points on the first rows. */
export function evenSplit(count: number): number[] {
  if (count <= 0) return [];
  const base = Math.floor(100 / count);
  const extra = 100 - count * base;
  return Array.from({ length: count }, (_, index) => base + (index < extra ? 1 : 0));
}

const MIN = 1;
const MAX = 100;

/** A typed percentage: empty (or not a number) counts as 0, then kept within 1..100. */
function typedPercentage(text: string): number {
  const value = Math.round(Number(text.trim() === "" ? 0 : text));
  return Math.min(MAX, Math.max(MIN, Number.isFinite(value) ? value : 0));
}

/**
 * The split after `text` is typed into row `index`: the other rows give or take the change in
 * proportion to their values (at least 1 each), and whatever rounding leaves over goes to the
 * largest of them, so the total stays 100 whenever the rows allow it.
 */
export function retypePercentage(values: readonly number[], index: number, text: string): number[] {
  const typed = typedPercentage(text);
  const old = values[index] ?? 0;
  const next = [...values];
  next[index] = typed;
  if (typed === old || values.length === 1) return next;

  const others = values.map((_, i) => i).filter((i) => i !== index);
  const othersSum = others.reduce((sum, i) => sum + (values[i] ?? 0), 0);
  if (othersSum === 0) {
    const remainder = 100 - typed;
    const each = Math.floor(remainder / others.length);
    const extra = remainder % others.length;
    others.forEach((i, n) => {
      next[i] = each + (n < extra ? 1 : 0);
    });
  } else {
    const delta = typed - old;
    for (const i of others) {
      const value = values[i] ?? 0;
      next[i] = Math.max(MIN, value + Math.round((-delta * value) / othersSum));
    }
  }

  const difference = 100 - next.reduce((sum, value) => sum + value, 0);
  if (difference !== 0) {
    let largest = -1;
    for (const i of others) {
      if (largest === -1 || (next[i] ?? 0) > (next[largest] ?? 0)) largest = i;
    }
    const value = next[largest] ?? 0;
    if (largest !== -1 && (difference > 0 || value > MIN)) {
      next[largest] = Math.max(MIN, value + difference);
    }
  }
  return next;
}
