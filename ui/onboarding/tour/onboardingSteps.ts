// The onboarding tour's steps on each screen: what they light up and what they say.
import type { Activity } from "../../core/records";
import type { TourStep } from "../../core/tour/tourStep";
import { activityTileAnchor, tourSelector, type TourAnchor } from "../../core/ui/tourAnchors";

/** The track screen waits this long before it switches to the second demo activity. */
export const DEMO_SWITCH_DELAY_MS = 5000;

const target = (anchor: TourAnchor) => tourSelector(anchor);
const exists = (anchor: TourAnchor) => () => document.querySelector(target(anchor)) !== null;

export function areasSteps(): TourStep[] {
  return [
    {
      id: "area-card",
      target: target("area-card"),
      condition: exists("area-card"),
      title: "Area Card",
      body: "Each area has a color and a name. Use the ⠇ handle to drag and reorder them. Use the edit and delete buttons to rename, change color, or remove an area.",
      nextLabel: "Next",
    },
    {
      id: "add-area-button",
      target: target("add-area-button"),
      condition: exists("add-area-button"),
      title: "Add More Areas",
      body: "Click here anytime to add a new life area. You can also do this later in Settings.",
      nextLabel: "Continue to Activities",
    },
  ];
}

export function activitiesSteps(): TourStep[] {
  return [
    {
      id: "activities-intro",
      title: "What are Activities?",
      body: 'Activities are the things you track time on — like "Work", "Exercise", or "Reading". You can organize them into hierarchies and set time goals.',
      nextLabel: "Next",
    },
    {
      id: "activity-item",
      target: target("activity-item"),
      condition: exists("activity-item"),
      title: "Activity List",
      body: "Grab the ⠇ handle to reorder or nest activities into hierarchies. Use the ⋮ menu to edit, add a child, or delete.",
      nextLabel: "Next",
    },
    {
      id: "add-activity-button",
      target: target("add-activity-button"),
      title: "Create Activities",
      body: "Use this button to create new activities. When you open the form for the first time, a quick tour will guide you through the options.",
      nextLabel: "Continue",
    },
  ];
}

export interface DemoTracking {
  /** Starts the activity unless something is being tracked already. */
  startIfIdle(activityId: number): void;
  /** Moves tracking to the activity. */
  switchTo(activityId: number): void;
}

type Candidate = Pick<Activity, "id" | "name">;

/** The track screen's two steps, on the demo activities (`demoActivities`). */
export function trackSteps(candidates: readonly Candidate[], demo: DemoTracking): TourStep[] {
  const [first, second] = candidates;
  return [
    {
      id: "track-tile",
      target: target("activity-tile"),
      condition: exists("activity-tile"),
      title: "Track Your Time",
      body: first
        ? `Tap any tile to start tracking. Let’s try — we’ll start "${first.name}" for you.`
        : "Tap any activity tile to start tracking time. Goal progress fills from the bottom.",
      nextLabel: "Next",
      onEnter: () => {
        if (first) demo.startIfIdle(first.id);
        return undefined;
      },
    },
    {
      id: "track-switch",
      target: target(second ? activityTileAnchor(second.id) : "activity-tile"),
      condition: () => second !== undefined,
      title: "Switch Activities",
      body: second
        ? `Now let’s switch to "${second.name}" — just tap another tile and the timer moves instantly.`
        : "Tap another tile to switch — the timer moves instantly.",
      nextLabel: "Continue",
      onEnter: () => {
        if (!second) return undefined;
        const timer = setTimeout(() => {
          demo.switchTo(second.id);
        }, DEMO_SWITCH_DELAY_MS);
        return () => {
          clearTimeout(timer);
        };
      },
    },
  ];
}

export function historySteps(): TourStep[] {
  return [
    {
      id: "timeline-area",
      target: target("timeline-area"),
      condition: exists("timeline-area"),
      title: "Your History",
      body: "A visual timeline of everything you've tracked. Each block is a time entry — long-press and drag the edges to adjust times.",
      nextLabel: "Next",
    },
    {
      id: "date-navigation",
      target: target("date-navigation"),
      title: "Navigate History",
      body: "Navigate between days, weeks, or months to review past entries.",
      nextLabel: "Continue",
    },
  ];
}

export function statisticsSteps(): TourStep[] {
  return [
    {
      id: "statistics-done",
      title: "You're All Set!",
      body: "Statistics show how your time breaks down across activities and areas. Head to Profile to clear the sample data and start fresh — or keep what’s here and start tracking.",
      nextLabel: "Go to Profile",
    },
  ];
}

export function profileSteps(): TourStep[] {
  return [
    {
      id: "clear-data",
      target: target("clear-data"),
      title: "Clear All Data",
      body: 'Want to start fresh? Use "Clear all data" to remove all sample areas, activities, and tracking history — then set up everything your way.',
      nextLabel: "Got it!",
    },
  ];
}
