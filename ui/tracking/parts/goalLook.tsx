import { Target, TrendingDown, TrendingUp } from "lucide-react";
import { memo } from "react";
import type { GoalType } from "../../core/records";
import type { GoalStatus } from "../rules/goals";

/** Fill and bar tints: success green, warning amber, danger red, no goal grey. */
export const STATUS_TINT: Record<GoalStatus | "none", string> = {
  success: "#22c55e",
  warning: "#f59e0b",
  danger: "#ef4444",
  none: "#a3a3a3",
};

/** Text in the status colour, readable on the surface in both themes. */
export const STATUS_TEXT: Record<GoalStatus, string> = {
  success: "text-green-600 dark:text-green-400",
  warning: "text-amber-600 dark:text-amber-400",
  danger: "text-red-600 dark:text-red-400",
};

const SYMBOLS = {
  maximum: { Glyph: TrendingDown, className: "text-red-500", label: "Maximum" },
  minimum: { Glyph: TrendingUp, className: "text-green-500", label: "Minimum" },
  exact: { Glyph: Target, className: "text-amber-500", label: "Exact" },
} as const;

export const GOAL_SYMBOL_SIZE_SMALL = 12;

/** The goal type's symbol: a falling trend, a rising trend or a target. */
export const GoalSymbol = memo(function GoalSymbol({
  type,
  size,
}: {
  type: GoalType;
  size: number;
}) {
  const symbol = (SYMBOLS as Partial<Record<string, (typeof SYMBOLS)[GoalType]>>)[type];
  if (!symbol) return null;
  const { Glyph, className, label } = symbol;
  return (
    <Glyph
      size={size}
      className={`shrink-0 ${className}`}
      aria-label={`${label} goal`}
      role="img"
    />
  );
});
