import type { Activity } from "../../core/records";
import { trackedSeconds } from "./periodTotals";

export interface TreeNode {
  activity: Activity;
  children: TreeNode[];
  /** The node's own base plus its descendants'. */
  seconds: number;
  /** The node or one of its descendants is the running activity. */
  holdsRunning: boolean;
}

export interface TreeRow {
  node: TreeNode;
  depth: number;
  expanded: boolean;
}

const orderOf = (activity: Activity) => (typeof activity.order === "number" ? activity.order : 0);

/**
 * All activities arranged by parent, siblings by `order`. An activity whose parent is unknown
 * (or that would be its own ancestor) stands at the top, so nothing is lost from the tree.
 */
export function buildTree(
  activities: readonly Activity[],
  runningActivityId: number | null,
): TreeNode[] {
  const byId = new Map(activities.map((activity) => [activity.id, activity]));
  const childrenOf = new Map<number | null, Activity[]>();
  const parentOf = (activity: Activity): number | null => {
    const parent = activity.parent_id;
    if (parent === null || !byId.has(parent)) return null;
    // A loop in the records: the activity is drawn at the top instead of vanishing.
    const seen = new Set([activity.id]);
    for (let at: number | null = parent; at !== null; at = byId.get(at)?.parent_id ?? null) {
      if (seen.has(at)) return null;
      seen.add(at);
    }
    return parent;
  };
  for (const activity of activities) {
    const parent = parentOf(activity);
    const siblings = childrenOf.get(parent) ?? [];
    siblings.push(activity);
    childrenOf.set(parent, siblings);
  }

  const build = (activity: Activity): TreeNode => {
    const children = [...(childrenOf.get(activity.id) ?? [])]
      .sort((a, b) => orderOf(a) - orderOf(b))
      .map(build);
    return {
      activity,
      children,
      seconds:
        trackedSeconds(activity.todayTrackedTime) +
        children.reduce((sum, child) => sum + child.seconds, 0),
      holdsRunning:
        activity.id === runningActivityId || children.some((child) => child.holdsRunning),
    };
  };
  return [...(childrenOf.get(null) ?? [])].sort((a, b) => orderOf(a) - orderOf(b)).map(build);
}

/** The rows shown: every node whose ancestors are all expanded, depth first. */
export function visibleTreeRows(
  roots: readonly TreeNode[],
  collapsed: ReadonlySet<number>,
): TreeRow[] {
  const rows: TreeRow[] = [];
  const visit = (node: TreeNode, depth: number) => {
    const expanded = !collapsed.has(node.activity.id);
    rows.push({ node, depth, expanded });
    if (expanded) for (const child of node.children) visit(child, depth + 1);
  };
  for (const root of roots) visit(root, 0);
  return rows;
}
