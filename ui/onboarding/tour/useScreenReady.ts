import { useEffect, useState } from "react";
import { useDataStore } from "../../core/store/dataStore";
import { tourSelector, type TourAnchor } from "../../core/ui/tourAnchors";
import { useTimeTracking } from "../../core/tracking/useTimeTracking";
import type { TourScreen } from "./handOver";

/** However a screen fares, its tour starts after this long. */
const READY_WAIT_MS = 4000;

const store = () => useDataStore.getState();

/** What a screen must have read before its steps can judge the page. */
function loadFor(screen: TourScreen): Promise<unknown> {
  if (screen === "areas") return store().fetchAreas();
  if (screen === "activities" || screen === "track") return store().fetchActivities();
  return Promise.resolve();
}

/** The element that shows the screen has drawn what its steps look at; null: nothing to wait for. */
function drawnSign(screen: TourScreen): TourAnchor | null {
  const { areas, activities } = store();
  switch (screen) {
    case "areas":
      return areas.length > 0 ? "area-card" : null;
    case "activities":
      return activities.length > 0 ? "activity-item" : "add-activity-button";
    case "track":
      return activities.some((activity) => activity.trackable) ? "activity-tile" : null;
    case "history":
      return "date-navigation";
    case "profile":
      return "clear-data";
    case "statistics":
      return null;
  }
}

/**
 * Whether the screen under the tour has loaded and drawn what its steps need: the steps' tests
 * look at the page, and the first step's action may depend on what is being tracked.
 */
export function useScreenReady(screen: TourScreen): boolean {
  const [loaded, setLoaded] = useState(false);
  const [drawn, setDrawn] = useState(false);
  const [timedOut, setTimedOut] = useState(false);
  const trackingLoading = useTimeTracking().isLoading;

  useEffect(() => {
    let current = true;
    const settle = () => {
      if (current) setLoaded(true);
    };
    // A failed read is the screen's to report; the tour goes on with what there is.
    loadFor(screen).then(settle, settle);
    const timer = setTimeout(() => {
      setTimedOut(true);
    }, READY_WAIT_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [screen]);

  const dataReady = loaded && (screen !== "track" || !trackingLoading);
  useEffect(() => {
    if (!dataReady) return;
    const sign = drawnSign(screen);
    const look = () => sign === null || document.querySelector(tourSelector(sign)) !== null;
    const watcher = new MutationObserver(() => {
      if (!look()) return;
      watcher.disconnect();
      setDrawn(true);
    });
    // Looked at first in the next frame: what is already drawn by then needs no change to come.
    const frame = requestAnimationFrame(() => {
      if (look()) setDrawn(true);
      else watcher.observe(document.body, { childList: true, subtree: true, attributes: true });
    });
    return () => {
      cancelAnimationFrame(frame);
      watcher.disconnect();
    };
  }, [dataReady, screen]);

  return (dataReady && drawn) || timedOut;
}
