import type { Activity } from "../../core/records";

/** How far one level of the tree is indented, and how far the pointer moves per level. */
export const INDENT_PX = 40;

/** One visible line of the tree. */
export interface TreeRow {
  id: number;
  activity: Activity;
  parentId: number | null;
  depth: number;
  /** Children in the tree, shown or not. */
  childCount: number;
}

type ChildrenOf = Map<number | null, Activity[]>;

const parentOf = (activity: Activity): number | null => activity.parent_id ?? null;

/** Siblings grouped by parent, each group by `order`. */
function childrenByParent(activities: readonly Activity[]): ChildrenOf {
  const groups: ChildrenOf = new Map();
  for (const activity of activities) {
    const key = parentOf(activity);
    const group = groups.get(key);
    if (group) group.push(activity);
    else groups.set(key, [activity]);
  }
  for (const group of groups.values()) group.sort((a, b) => a.order - b.order);
  return groups;
}

/**
 * The tree's visible lines in depth-first order, without the descendants of collapsed
 * activities. Starting from the roots leaves out an activity whose parent is missing, with
 * everything below it (and any loop of parents, which never reaches a root).
 */
export function flattenTree(
  activities: readonly Activity[],
  collapsed: ReadonlySet<number> = new Set(),
): TreeRow[] {
  const groups = childrenByParent(activities);
  const rows: TreeRow[] = [];
  const visit = (parentId: number | null, depth: number) => {
    for (const activity of groups.get(parentId) ?? []) {
      const children = groups.get(activity.id) ?? [];
      rows.push({ id: activity.id, activity, parentId, depth, childCount: children.length });
      if (!collapsed.has(activity.id)) visit(activity.id, depth + 1);
    }
  };
  visit(null, 0);
  return rows;
}

/** How many activities sit below `id` in the tree, shown or not. */
export function descendantCount(activities: readonly Activity[], id: number): number {
  const groups = childrenByParent(activities);
  const count = (parentId: number): number =>
    (groups.get(parentId) ?? []).reduce((sum, child) => sum + 1 + count(child.id), 0);
  return count(id);
}

/** The lines that follow `index` at a greater depth: the subtree shown below it. */
function subtreeEnd(rows: readonly TreeRow[], index: number): number {
  const depth = rows[index]?.depth ?? 0;
  let end = index + 1;
  while (end < rows.length && (rows[end]?.depth ?? 0) > depth) end += 1;
  return end;
}

/** The list while `activeId` is dragged: its shown descendants travel with it, out of the list. */
export function dragList(rows: readonly TreeRow[], activeId: number): TreeRow[] {
  const index = rows.findIndex((row) => row.id === activeId);
  if (index === -1) return [...rows];
  return [...rows.slice(0, index + 1), ...rows.slice(subtreeEnd(rows, index))];
}

function carriedRows(rows: readonly TreeRow[], activeId: number): TreeRow[] {
  const index = rows.findIndex((row) => row.id === activeId);
  return index === -1 ? [] : rows.slice(index + 1, subtreeEnd(rows, index));
}

function moveItem<T>(items: readonly T[], from: number, to: number): T[] {
  const moved = [...items];
  const [item] = moved.splice(from, 1);
  if (item !== undefined) moved.splice(to, 0, item);
  return moved;
}

export interface Projection {
  depth: number;
  parentId: number | null;
}

/**
 * Where the dragged line would land: at the place of the line it is over, as deep as the
 * pointer's sideways travel says (one level per indent, rounded), but never above the top level
 * and never more than one level below the line just above it.
 */
export function projectDrop(
  list: readonly TreeRow[],
  activeId: number,
  overId: number | null,
  offsetX: number,
): Projection | null {
  const from = list.findIndex((row) => row.id === activeId);
  const active = list[from];
  if (!active) return null;
  const over = overId === null ? -1 : list.findIndex((row) => row.id === overId);
  const to = over === -1 ? from : over;
  const moved = moveItem(list, from, to);
  const above = moved[to - 1];
  const wanted = active.depth + Math.round(offsetX / INDENT_PX);
  const deepest = above ? above.depth + 1 : 0;
  const depth = Math.max(0, Math.min(wanted, deepest));
  return { depth, parentId: nearestParent(moved, to, depth) };
}

/** The nearest line above `index` one level higher than `depth`; none at the top level. */
function nearestParent(rows: readonly TreeRow[], index: number, depth: number): number | null {
  if (depth === 0) return null;
  for (let i = index - 1; i >= 0; i -= 1) {
    const row = rows[i];
    if (row && row.depth === depth - 1) return row.id;
  }
  return null;
}

export interface ActivityMove {
  activityId: number;
  newParentId: number | null;
  newIndex: number;
}

export interface DropOutcome {
  /** The catalogue as the drop leaves it on screen; untouched activities stay the same objects. */
  activities: Activity[];
  /** The one change to send: the dragged activity's, or null when it stays where it was. */
  move: ActivityMove | null;
}

/**
 * Drops the dragged line: its descendants follow it, shifted by the same change of depth; every
 * shown line takes the nearest line above it one level higher as its parent; every activity's
 * `order` becomes its place among its new siblings (shown ones first, then those hidden under a
 * collapsed parent). Only the dragged activity's change is to be sent.
 */
export function dropActivity(
  activities: readonly Activity[],
  collapsed: ReadonlySet<number>,
  activeId: number,
  overId: number | null,
  offsetX: number,
): DropOutcome {
  const rows = flattenTree(activities, collapsed);
  const list = dragList(rows, activeId);
  const projection = projectDrop(list, activeId, overId, offsetX);
  const dragged = activities.find((activity) => activity.id === activeId);
  if (!projection || !dragged) return { activities: [...activities], move: null };

  const from = list.findIndex((row) => row.id === activeId);
  const over = overId === null ? -1 : list.findIndex((row) => row.id === overId);
  const to = over === -1 ? from : over;
  const moved = moveItem(list, from, to);
  const activeRow = moved[to];
  if (!activeRow) return { activities: [...activities], move: null };
  const shift = projection.depth - activeRow.depth;
  const dropped = [
    ...moved.slice(0, to),
    { ...activeRow, depth: projection.depth },
    ...carriedRows(rows, activeId).map((row) => ({ ...row, depth: row.depth + shift })),
    ...moved.slice(to + 1),
  ];

  // New parents of the shown lines, and their siblings in the order they now stand.
  const newParent = new Map<number, number | null>();
  const siblings = new Map<number | null, number[]>();
  dropped.forEach((row, index) => {
    const parentId = nearestParent(dropped, index, row.depth);
    newParent.set(row.id, parentId);
    const group = siblings.get(parentId);
    if (group) group.push(row.id);
    else siblings.set(parentId, [row.id]);
  });
  // Activities hidden under a collapsed parent keep it, after any line dropped in beside them.
  const shown = new Set(dropped.map((row) => row.id));
  const inTree = new Set(flattenTree(activities).map((row) => row.id));
  for (const activity of [...activities].sort((a, b) => a.order - b.order)) {
    if (shown.has(activity.id) || !inTree.has(activity.id)) continue;
    const parentId = parentOf(activity);
    const group = siblings.get(parentId);
    if (group) group.push(activity.id);
    else siblings.set(parentId, [activity.id]);
  }
  const place = new Map<number, { parentId: number | null; order: number }>();
  for (const [parentId, ids] of siblings) {
    ids.forEach((id, order) => place.set(id, { parentId, order }));
  }

  const updated = activities.map((activity) => {
    const now = place.get(activity.id);
    if (!now || (now.parentId === parentOf(activity) && now.order === activity.order)) {
      return activity;
    }
    return { ...activity, parent_id: now.parentId, order: now.order };
  });
  const target = place.get(activeId) ?? { parentId: parentOf(dragged), order: dragged.order };
  const stays = target.parentId === parentOf(dragged) && target.order === dragged.order;
  return {
    activities: updated,
    move: stays
      ? null
      : { activityId: activeId, newParentId: target.parentId, newIndex: target.order },
  };
}
