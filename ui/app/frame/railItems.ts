import { ChartColumn, History, Play, Settings, User, type LucideIcon } from "lucide-react";

export interface RailItem {
  label: string;
  to: string;
  icon: LucideIcon;
  /** Paths that mark the item active; the first is where it leads. */
  paths: string[];
}

export const RAIL_ITEMS: RailItem[] = [
  { label: "Track", to: "/track", icon: Play, paths: ["/track"] },
  { label: "History", to: "/history", icon: History, paths: ["/history"] },
  {
    label: "Statistics",
    to: "/statistics",
    icon: ChartColumn,
    paths: ["/statistics", "/daily", "/weekly", "/monthly"],
  },
  { label: "Settings", to: "/settings", icon: Settings, paths: ["/settings"] },
  { label: "Profile", to: "/profile", icon: User, paths: ["/profile"] },
];

export function isRailItemActive(item: RailItem, pathname: string): boolean {
  return item.paths.some((path) => pathname.startsWith(path));
}
