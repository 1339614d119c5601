import { Maximize2 } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Navigate, useNavigate, useSearchParams } from "react-router";
import { useActivities } from "../catalogue/useActivities";
import { useAreas } from "../catalogue/useAreas";
import { PageHeader } from "../core/frame/PageHeader";
import { useAuth } from "../core/session/useAuth";
import { Card } from "../core/ui/Card";
import { cx } from "../core/ui/cx";
import { FOCUS_RING } from "../core/ui/styles";
import { Tooltip } from "../core/ui/Tooltip";
import { FullscreenLayer } from "./fullscreen/FullscreenLayer";
import { useFullscreenEffects } from "./fullscreen/useFullscreenEffects";
import type { FullscreenPage } from "./rules/paging";
import { ActivityViews } from "./screen/ActivityViews";
import { runningActivityOf } from "./screen/runningActivity";
import { usePeriodActivities } from "./screen/usePeriodActivities";
import { usePress } from "./screen/usePress";
import { useScrollMemory } from "./screen/useScrollMemory";
import { useTrackChoices } from "./screen/useTrackChoices";
import { useTrackRefresh } from "./screen/useTrackRefresh";
import { ViewSelector } from "./screen/ViewSelector";
import { useTimeTracking } from "../core/tracking/useTimeTracking";

/** The track screen ("/track"), loaded as its own chunk. */
export function TrackPage() {
  const { user } = useAuth();
  const [searchParams] = useSearchParams();
  // Onboarding comes first, unless its tour is what brought the user here.
  if (user && !user.onboarding_completed && searchParams.get("tour") !== "onboarding") {
    return <Navigate to="/onboarding" replace />;
  }
  return <TrackScreen usesAreas={user?.use_areas ?? true} />;
}

function useFullscreenFromAddress() {
  const [searchParams] = useSearchParams();
  const navigate = useNavigate();
  const wanted = searchParams.get("fullscreen");
  const [page, setPage] = useState<FullscreenPage | null>(() =>
    wanted === "history" ? "history" : null,
  );
  // "?fullscreen=history" opens on the history page, also when asked while already here.
  const [seen, setSeen] = useState(wanted);
  if (wanted !== seen) {
    setSeen(wanted);
    if (wanted === "history") setPage("history");
  }
  // Any fullscreen key then leaves the address.
  const asked = searchParams.has("fullscreen");
  useEffect(() => {
    if (asked) void navigate("/track", { replace: true });
  }, [asked, navigate]);
  return [page, setPage] as const;
}

function TrackScreen({ usesAreas }: { usesAreas: boolean }) {
  const tracking = useTimeTracking();
  const { currentEntry, refreshCurrentTracking } = tracking;
  const { activities, refetchActivities } = useActivities();
  const { areas } = useAreas();
  const navigate = useNavigate();
  const { view, period, setView, setPeriod } = useTrackChoices(usesAreas);
  const today = useTrackRefresh({ currentEntry, refetchActivities, refreshCurrentTracking });
  const running = useMemo(() => runningActivityOf(currentEntry), [currentEntry]);
  const shown = usePeriodActivities(activities, period, today, running);
  const press = usePress(running?.activityId ?? null, tracking);

  const [fullscreen, setFullscreen] = useFullscreenFromAddress();
  useFullscreenEffects(fullscreen !== null);
  useScrollMemory(view, activities.length > 0, fullscreen === null);

  const enterButton = useRef<HTMLButtonElement>(null);
  const exitFullscreen = useCallback(
    (from: "button" | "key") => {
      const onHistory = fullscreen === "history";
      setFullscreen(null);
      if (from === "button" && onHistory) {
        void navigate("/history");
        return;
      }
      requestAnimationFrame(() => enterButton.current?.focus({ preventScroll: true }));
    },
    [fullscreen, navigate, setFullscreen],
  );

  const views = (inFullscreen: boolean) => (
    <ActivityViews
      view={view}
      activities={shown.activities}
      areas={areas}
      usesAreas={usesAreas}
      running={running}
      today={today}
      fullscreen={inFullscreen}
      loading={shown.loading}
      onPress={press}
    />
  );

  if (fullscreen !== null) {
    return (
      <FullscreenLayer page={fullscreen} onPage={setFullscreen} onExit={exitFullscreen}>
        <div className={cx("px-6 pt-16 pb-20", view !== "tiles" && "mx-auto max-w-6xl")}>
          {views(true)}
        </div>
      </FullscreenLayer>
    );
  }

  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader
        title="Track Activities"
        description="Start and manage your time tracking"
        actions={
          <ViewSelector
            period={period}
            view={view}
            usesAreas={usesAreas}
            onPeriod={setPeriod}
            onView={setView}
          />
        }
      />
      <Card className="p-4">
        <div className="mb-3 flex justify-end">
          <Tooltip content="Fullscreen" side="left">
            <button
              ref={enterButton}
              type="button"
              aria-label="Fullscreen"
              className={cx(
                "flex size-8 items-center justify-center rounded-md text-neutral-500 transition-colors hover:bg-neutral-100 hover:text-neutral-900 dark:text-neutral-400 dark:hover:bg-neutral-800 dark:hover:text-neutral-100",
                FOCUS_RING,
              )}
              onClick={() => {
                setFullscreen("activities");
              }}
            >
              <Maximize2 className="size-4" aria-hidden />
            </button>
          </Tooltip>
        </div>
        {views(false)}
      </Card>
    </main>
  );
}
