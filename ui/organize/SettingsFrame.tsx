import { Suspense } from "react";
import { NavLink, Outlet } from "react-router";
import { PageHeader } from "../core/frame/PageHeader";
import { useAuth } from "../core/session/useAuth";
import { cx } from "../core/ui/cx";
import { ScreenLoading } from "../core/ui/ScreenLoading";
import { FOCUS_RING } from "../core/ui/styles";

function Tab({ to, label }: { to: string; label: string }) {
  return (
    <NavLink
      to={to}
      className={({ isActive }) =>
        cx(
          "-mb-px rounded-t-sm border-b-2 px-1 pb-2.5 text-sm font-medium transition-colors",
          FOCUS_RING,
          isActive
            ? "border-neutral-900 text-neutral-900 dark:border-white dark:text-white"
            : "border-transparent text-muted hover:text-neutral-900 dark:hover:text-neutral-100",
        )
      }
    >
      {label}
    </NavLink>
  );
}

/** The frame the areas and activities screens share: the header and the tab strip. */
export function SettingsFrame() {
  const { user } = useAuth();
  const usesAreas = user?.use_areas ?? true;
  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader
        title="Settings"
        description={usesAreas ? "Manage your life areas and activities" : "Manage your activities"}
      />
      <nav aria-label="Settings" className="mb-6 flex gap-6 border-b border-line">
        {usesAreas && <Tab to="/settings/areas" label="Life Areas" />}
        <Tab to="/settings/activities" label="Activities" />
      </nav>
      <Suspense fallback={<ScreenLoading />}>
        <Outlet />
      </Suspense>
    </main>
  );
}
