// The statistics list's tree mode: the catalogue's hierarchy with each activity's own minutes
// from the answer and the totals of its branch.
import type { Activity, Area, StatisticsItem } from "../../core/records";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { areaPaint, paintOf, type Paint } from "../paint";

export interface ActivityTreeNode {
  id: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  /** The answer's minutes for this activity alone. */
  own: number;
  /** Own minutes plus those of every descendant. */
  total: number;
  /** Total as a percentage of the period's tracked total. */
  share: number;
  paint: Paint;
  children: ActivityTreeNode[];
}

export interface ActivityTreeRow {
  node: ActivityTreeNode;
  depth: number;
}

/**
 * Builds the tree: roots and siblings in catalogue order, then by total, largest first (equal
 * totals keep catalogue order); branches without any time are left out. An activity whose
 * parent is not in the catalogue stands as a root, so its time is never hidden.
 */
export function buildActivityTree(
  activities: readonly Activity[],
  items: readonly StatisticsItem[],
  totalMinutes: number,
  areas: readonly Area[],
): ActivityTreeNode[] {
  const rows = new Map(items.map((item) => [item.id, item]));
  const known = new Set(activities.map((activity) => activity.id));
  const childrenOf = new Map<number | null, Activity[]>();
  for (const activity of activities) {
    const parent =
      activity.parent_id !== null && known.has(activity.parent_id) ? activity.parent_id : null;
    const siblings = childrenOf.get(parent);
    if (siblings) siblings.push(activity);
    else childrenOf.set(parent, [activity]);
  }

  const visited = new Set<number>();
  const build = (activity: Activity): ActivityTreeNode | null => {
    // A catalogue that loops back on itself is drawn once, not forever.
    if (visited.has(activity.id)) return null;
    visited.add(activity.id);
    const children = buildLevel(childrenOf.get(activity.id) ?? []);
    const row = rows.get(activity.id);
    const own = row?.minutes ?? 0;
    const total = own + children.reduce((sum, child) => sum + child.total, 0);
    if (!(total > 0)) return null;
    return {
      id: activity.id,
      name: activity.name,
      icon: activity.icon,
      iconColor: activity.icon_color,
      own,
      total,
      share: totalMinutes > 0 ? (total / totalMinutes) * 100 : 0,
      paint: row ? paintOf(row.color, row.gradient_colors) : areaPaint(activity.assignments, areas),
      children,
    };
  };
  const buildLevel = (level: readonly Activity[]): ActivityTreeNode[] =>
    level
      .map(build)
      .filter((node): node is ActivityTreeNode => node !== null)
      // Array sort is stable: equal totals stay in catalogue order.
      .sort((a, b) => b.total - a.total);

  return buildLevel(childrenOf.get(null) ?? []);
}

/** The rows shown: a pre-order walk that skips the children of collapsed rows. */
export function visibleTreeRows(
  roots: readonly ActivityTreeNode[],
  collapsed: ReadonlySet<number>,
): ActivityTreeRow[] {
  const rows: ActivityTreeRow[] = [];
  const walk = (nodes: readonly ActivityTreeNode[], depth: number) => {
    for (const node of nodes) {
      rows.push({ node, depth });
      if (!collapsed.has(node.id)) walk(node.children, depth + 1);
    }
  };
  walk(roots, 0);
  return rows;
}

/** The note beside a parent's total: "(sum)" with no time of its own, else "(20m own)". */
export function ownTimeNote(own: number, total: number): string | null {
  if (!(total > own)) return null;
  return own > 0 ? `(${formatStatisticsDuration(own)} own)` : "(sum)";
}
