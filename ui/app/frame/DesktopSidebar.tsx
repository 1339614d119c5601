import * as Tooltip from "@radix-ui/react-tooltip";
import { LogOut } from "lucide-react";
import type { ReactElement } from "react";
import { Link, useLocation } from "react-router";
import { ThemeToggleButton } from "../../core/frame/theme/ThemeToggleButton";
import { Logo } from "../../core/frame/ui/Logo";
import { useAuth } from "../../core/session/useAuth";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import { RAIL_ITEMS, isRailItemActive } from "./railItems";
import { useRailShown } from "./useRailShown";

const RAIL_WIDTH_CLASS = "w-16";

const ITEM =
  "relative flex size-10 items-center justify-center rounded-lg text-neutral-500 transition-colors hover:bg-neutral-100 hover:text-neutral-900 dark:text-neutral-400 dark:hover:bg-neutral-800 dark:hover:text-neutral-100";
const ACTIVE_ITEM =
  "bg-neutral-900 text-white hover:bg-neutral-900 hover:text-white dark:bg-white dark:text-neutral-900 dark:hover:bg-white dark:hover:text-neutral-900";

function WithTooltip({ label, children }: { label: string; children: ReactElement }) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content
          side="right"
          sideOffset={8}
          className="z-50 rounded-md bg-neutral-900 px-2 py-1 text-xs text-white shadow dark:bg-neutral-100 dark:text-neutral-900"
        >
          {label}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}

/** The navigation rail on the left edge of every signed-in screen. */
export function DesktopSidebar() {
  const shown = useRailShown();
  const { pathname } = useLocation();
  const { logout } = useAuth();
  const { currentEntry } = useTimeTracking();
  if (!shown) return null;

  return (
    <Tooltip.Provider delayDuration={300}>
      <nav
        aria-label="Main"
        className={`fixed inset-y-0 left-0 z-40 flex ${RAIL_WIDTH_CLASS} flex-col items-center border-r border-line bg-page py-4`}
      >
        <Link to="/track" className="mb-6">
          <Logo className="size-9" />
        </Link>
        <ul className="flex flex-1 flex-col items-center gap-2">
          {RAIL_ITEMS.map((item) => {
            const active = isRailItemActive(item, pathname);
            const Icon = item.icon;
            return (
              <li key={item.to}>
                <WithTooltip label={item.label}>
                  <Link
                    to={item.to}
                    aria-label={item.label}
                    aria-current={active ? "page" : undefined}
                    className={`${ITEM} ${active ? ACTIVE_ITEM : ""}`}
                  >
                    <Icon className="size-5" aria-hidden />
                    {item.to === "/track" && currentEntry !== null && (
                      <span className="absolute top-1 right-1 flex size-2.5">
                        <span className="absolute inline-flex size-full animate-ping rounded-full bg-red-400 opacity-75" />
                        <span
                          className="relative inline-flex size-2.5 rounded-full bg-red-500"
                          role="status"
                          aria-label="Tracking in progress"
                        />
                      </span>
                    )}
                  </Link>
                </WithTooltip>
              </li>
            );
          })}
        </ul>
        <div className="flex flex-col items-center gap-2">
          <WithTooltip label="Theme">
            <ThemeToggleButton className={ITEM} aria-label="Theme" />
          </WithTooltip>
          <WithTooltip label="Sign Out">
            <button
              type="button"
              className={ITEM}
              aria-label="Sign Out"
              onClick={() => {
                void logout();
              }}
            >
              <LogOut className="size-5" aria-hidden />
            </button>
          </WithTooltip>
        </div>
      </nav>
    </Tooltip.Provider>
  );
}
