import type { Activity } from "../core/records.ts";

export type PickableActivity = Pick<Activity, "id" | "name" | "icon" | "icon_color" | "trackable">;

export interface OptionRules {
  excludeId?: number | null | undefined;
  excludeIds?: readonly number[] | undefined;
  trackableOnly?: boolean | undefined;
}

// Case and accents do not order names: "apple" and "Apple", "Éclair" and "eclair" tie.
const byName = new Intl.Collator(undefined, { sensitivity: "base" });

/** The activities a chooser offers: without the excluded ones, sorted by name. */
export function activityOptions<T extends PickableActivity>(
  activities: readonly T[],
  { excludeId = null, excludeIds = [], trackableOnly = false }: OptionRules = {},
): T[] {
  const excluded = new Set(excludeIds);
  if (excludeId !== null) excluded.add(excludeId);
  return activities
    .filter(
      (a) =>
        !excluded.has(a.id) &&
        // A record may lack the flag; only an explicit false makes an activity untrackable.
        // eslint-disable-next-line @typescript-eslint/no-unnecessary-boolean-literal-compare
        !(trackableOnly && a.trackable === false),
    )
    .sort((a, b) => byName.compare(a.name, b.name));
}

/** Folds case and accents so a filter finds "Éclair" by typing "ecl". */
function folded(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

/** Whether a name matches what was typed in the chooser's filter field (a substring). */
export function nameMatches(name: string, typed: string): boolean {
  return folded(name).includes(folded(typed.trim()));
}
