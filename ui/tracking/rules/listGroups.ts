import type { Activity, Area } from "../../core/records";

interface AreaGroupMember {
  activity: Activity;
  /** The share of the activity's time that counts for this group, 0..100. */
  percentage: number;
}

export interface AreaGroup {
  /** The area, or null for "Unassigned". */
  area: Area | null;
  members: AreaGroupMember[];
}

/**
 * Trackable activities under each area that has any (in the areas' order; an activity with
 * several areas is listed in each), then "Unassigned" with those that have none.
 */
export function groupByArea(activities: readonly Activity[], areas: readonly Area[]): AreaGroup[] {
  const trackable = activities.filter((activity) => activity.trackable);
  const groups: AreaGroup[] = [];
  for (const area of areas) {
    const members: AreaGroupMember[] = [];
    for (const activity of trackable) {
      const assignment = activity.assignments.find((item) => item.area_id === area.id);
      if (assignment) members.push({ activity, percentage: assignment.percentage });
    }
    if (members.length > 0) groups.push({ area, members });
  }
  const unassigned = trackable
    .filter((activity) => activity.assignments.length === 0)
    .map((activity) => ({ activity, percentage: 100 }));
  if (unassigned.length > 0) groups.push({ area: null, members: unassigned });
  return groups;
}

/** A group's share of some seconds of one of its members. */
export const groupShare = (seconds: number, percentage: number) =>
  Math.round((seconds * percentage) / 100);

export interface LetterGroup {
  letter: string;
  activities: Activity[];
}

/**
 * Trackable activities sorted by name in the user's collation and grouped under the upper-case
 * first character of the name ("#" for an empty name), groups in order of their first member.
 */
export function groupByLetter(activities: readonly Activity[], language: string): LetterGroup[] {
  const collator = new Intl.Collator(language);
  const sorted = activities
    .filter((activity) => activity.trackable)
    .sort((a, b) => collator.compare(a.name, b.name));
  const groups = new Map<string, Activity[]>();
  for (const activity of sorted) {
    const first = Array.from(activity.name)[0];
    const letter = first === undefined ? "#" : first.toLocaleUpperCase(language);
    const group = groups.get(letter) ?? [];
    group.push(activity);
    groups.set(letter, group);
  }
  return [...groups].map(([letter, members]) => ({ letter, activities: members }));
}
