import type { IconCategory } from "./iconCategories.ts";
import type { IconKey } from "./iconKeys.ts";

export const ICON_RESULT_LIMIT = 18;
export const EMOJI_RESULT_LIMIT = 24;

/** What the search matches: the typed text in lower case, without outer spaces. */
export function searchTerm(text: string): string {
  return text.trim().toLowerCase();
}

/**
 * Offered icons whose key or search words contain the term, in category order, each key once.
 * An empty term finds nothing.
 */
export function searchIcons(
  term: string,
  categories: readonly IconCategory[],
  keywords: Readonly<Partial<Record<IconKey, string>>>,
): IconKey[] {
  if (term === "") return [];
  const found = new Set<IconKey>();
  for (const { keys } of categories) {
    for (const key of keys) {
      if (key.includes(term) || (keywords[key]?.toLowerCase().includes(term) ?? false)) {
        found.add(key);
      }
    }
  }
  return [...found];
}

/** Emoji of the keyword table whose words, or the emoji itself, contain the term. */
export function searchEmoji(term: string, keywords: Readonly<Record<string, string>>): string[] {
  if (term === "") return [];
  return Object.entries(keywords)
    .filter(([emoji, words]) => words.toLowerCase().includes(term) || emoji.includes(term))
    .map(([emoji]) => emoji);
}

/** The first `limit` results and how many more there are. */
export function firstResults<T>(
  results: readonly T[],
  limit: number,
): { shown: T[]; more: number } {
  return { shown: results.slice(0, limit), more: Math.max(0, results.length - limit) };
}
