import { ChevronRight } from "lucide-react";
import { memo } from "react";
import { formatStatisticsDuration } from "../../core/locale/durations";
import { cx } from "../../core/ui/cx";
import { FOCUS_RING, MUTED_TEXT } from "../../core/ui/styles";
import { ItemIcon } from "../ItemIcon";
import { paintBackground, paintKey, type Paint } from "../paint";
import type { ActivityTreeRow } from "./activityTree";
import { ownTimeNote } from "./activityTree";
import { barFill, percentText } from "./statisticsRules";

/** What a row hands to the history dialog. */
export interface ChosenItem {
  id: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  paint: Paint;
}

interface FlatRowProps {
  id: number;
  name: string;
  icon: string | null;
  iconColor: string | null;
  paint: Paint;
  minutes: number;
  percentage: number;
  onOpen: (item: ChosenItem) => void;
}

const ROW_BUTTON = cx(
  "flex w-full min-w-0 items-center gap-3 rounded-lg px-3 py-2 text-left transition-colors hover:bg-neutral-100 dark:hover:bg-neutral-800/70",
  FOCUS_RING,
);

/** A row of the answer as given: icon or dot, name, time, share and a bar of the share. */
export const FlatRow = memo(
  function FlatRow({
    id,
    name,
    icon,
    iconColor,
    paint,
    minutes,
    percentage,
    onOpen,
  }: FlatRowProps) {
    return (
      <li>
        <button
          type="button"
          className={cx(ROW_BUTTON, "flex-col items-stretch gap-1.5")}
          onClick={() => {
            onOpen({ id, name, icon, iconColor, paint });
          }}
        >
          <span className="flex min-w-0 items-center gap-3">
            <ItemIcon icon={icon} iconColor={iconColor} paint={paint} />
            <span className="min-w-0 flex-1 truncate text-sm font-medium">{name}</span>
            <span className="text-sm tabular-nums">{formatStatisticsDuration(minutes)}</span>
            <span className={cx("w-14 text-right text-xs tabular-nums", MUTED_TEXT)}>
              {percentText(percentage)}%
            </span>
          </span>
          <span
            aria-hidden
            className="block h-1.5 overflow-hidden rounded-full bg-neutral-100 dark:bg-neutral-800"
          >
            <span
              className="block h-full rounded-full"
              style={{
                width: `${String(barFill(percentage))}%`,
                background: paintBackground(paint),
              }}
            />
          </span>
        </button>
      </li>
    );
  },
  (a, b) =>
    a.id === b.id &&
    a.name === b.name &&
    a.icon === b.icon &&
    a.iconColor === b.iconColor &&
    paintKey(a.paint) === paintKey(b.paint) &&
    a.minutes === b.minutes &&
    a.percentage === b.percentage &&
    a.onOpen === b.onOpen,
);

interface TreeRowProps {
  row: ActivityTreeRow;
  collapsed: boolean;
  onToggle: (id: number) => void;
  onOpen: (item: ChosenItem) => void;
}

const INDENT_PX = 12;

/** A row of the hierarchy: chevron, icon, name, the branch's total, share and own-time note. */
export const TreeRowView = memo(
  function TreeRowView({ row, collapsed, onToggle, onOpen }: TreeRowProps) {
    const { node, depth } = row;
    const note = ownTimeNote(node.own, node.total);
    const hasChildren = node.children.length > 0;
    return (
      <li className="flex items-center gap-1" style={{ paddingLeft: depth * INDENT_PX }}>
        {hasChildren ? (
          <button
            type="button"
            aria-expanded={!collapsed}
            aria-label={`${collapsed ? "Expand" : "Collapse"} ${node.name}`}
            className={cx(
              "flex size-6 shrink-0 items-center justify-center rounded-md text-neutral-500 hover:bg-neutral-100 hover:text-neutral-900 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
              FOCUS_RING,
            )}
            onClick={() => {
              onToggle(node.id);
            }}
          >
            <ChevronRight
              aria-hidden
              className={cx("size-4 transition-transform", !collapsed && "rotate-90")}
            />
          </button>
        ) : (
          <span aria-hidden className="size-6 shrink-0" />
        )}
        <button
          type="button"
          className={ROW_BUTTON}
          onClick={() => {
            onOpen({
              id: node.id,
              name: node.name,
              icon: node.icon,
              iconColor: node.iconColor,
              paint: node.paint,
            });
          }}
        >
          <ItemIcon icon={node.icon} iconColor={node.iconColor} paint={node.paint} />
          <span className="min-w-0 flex-1 truncate text-sm font-medium">{node.name}</span>
          {note && <span className={cx("shrink-0 text-xs", MUTED_TEXT)}>{note}</span>}
          <span className="shrink-0 text-sm tabular-nums">
            {formatStatisticsDuration(node.total)}
          </span>
          <span className={cx("w-14 shrink-0 text-right text-xs tabular-nums", MUTED_TEXT)}>
            {percentText(node.share)}%
          </span>
        </button>
      </li>
    );
  },
  (a, b) =>
    a.row.depth === b.row.depth &&
    sameNode(a.row.node, b.row.node) &&
    a.collapsed === b.collapsed &&
    a.onToggle === b.onToggle &&
    a.onOpen === b.onOpen,
);

function sameNode(a: ActivityTreeRow["node"], b: ActivityTreeRow["node"]): boolean {
  return (
    a.id === b.id &&
    a.name === b.name &&
    a.icon === b.icon &&
    a.iconColor === b.iconColor &&
    a.own === b.own &&
    a.total === b.total &&
    a.share === b.share &&
    a.children.length === b.children.length &&
    paintKey(a.paint) === paintKey(b.paint)
  );
}
