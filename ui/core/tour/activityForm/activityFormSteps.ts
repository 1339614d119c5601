// The tour of the activity editor: nine steps over the open dialog, several of which ask the
// editor to fill in an example as they are entered.
import type { GoalType } from "../../records";
import { tourSelector, type TourAnchor } from "../../ui/tourAnchors";
import type { TourStep } from "../tourStep";

/** The page event that asks the editor to fill in part of the example. */
export const FILL_SAMPLE_EVENT = "tour:fill-sample-activity";

export interface SampleFill {
  field: "icon-name" | "parent" | "assignments" | "goal" | "goal-type";
  icon?: string;
  name?: string;
  goalType?: GoalType;
}

export const SAMPLE_ICON = "\u{1F3BE}"; // tennis ball
const SAMPLE_NAME = "Play Tennis";

/**
 * Sends the fill one task later: the editor starts listening in an effect of its own, which
 * runs after the tour's first step has been entered.
 */
function filling(fill: SampleFill): () => () => void {
  return () => {
    const timer = setTimeout(() => {
      window.dispatchEvent(new CustomEvent<SampleFill>(FILL_SAMPLE_EVENT, { detail: fill }));
    }, 0);
    return () => {
      clearTimeout(timer);
    };
  };
}

function step(
  id: string,
  anchor: TourAnchor,
  title: string,
  body: string,
  fill?: SampleFill,
): TourStep {
  return {
    id,
    target: tourSelector(anchor),
    title,
    body,
    nextLabel: "Next",
    ...(fill && { onEnter: filling(fill) }),
  };
}

export function activityFormSteps(usesAreas: boolean): TourStep[] {
  return [
    step(
      "icon-name",
      "icon-name-section",
      "Icon & Name",
      "Choose an emoji icon and give your activity a descriptive name.",
      { field: "icon-name", icon: SAMPLE_ICON, name: SAMPLE_NAME },
    ),
    step(
      "parent",
      "parent-activity-section",
      "Parent Activity",
      'Nest activities under a parent to build a hierarchy. For example, "Play Tennis" could go under "Health" or "Sport".',
      { field: "parent" },
    ),
    usesAreas
      ? step(
          "assignments",
          "area-assignments-section",
          "Area Assignments",
          "Assign this activity to one or more life areas and set how much of the time counts toward each. For example, playing tennis might be 50% Health, 25% Leisure, and 25% Social.",
          { field: "assignments" },
        )
      : step(
          "trackable",
          "area-assignments-section",
          "Trackable Activity",
          "An activity can be trackable (you can start a timer on it) or non-trackable (just a folder to group other activities). Toggle this here.",
        ),
    step(
      "goal",
      "time-goal-section",
      "Time Goals",
      "Set goals to track how much time you spend on an activity. You can choose a goal type, period, and target duration.",
      { field: "goal" },
    ),
    step(
      "goal-minimum",
      "goal-type",
      "Minimum Goal",
      '"Minimum" means you want to spend at least this much time. Great for habits you want to build — like exercising at least 1 hour a day.',
      { field: "goal-type", goalType: "minimum" },
    ),
    step(
      "goal-maximum",
      "goal-type",
      "Maximum Goal",
      '"Maximum" sets an upper limit — you don\'t want to exceed this amount. Useful for things like screen time or social media.',
      { field: "goal-type", goalType: "maximum" },
    ),
    step(
      "goal-exact",
      "goal-type",
      "Exact Goal",
      '"Exact" means you\'re aiming for precisely this amount — not more, not less. Ideal for structured routines like a 30-minute meditation.',
      { field: "goal-type", goalType: "exact" },
    ),
    step(
      "goal-period",
      "goal-period",
      "Period Strategy",
      "Choose how often the goal repeats: Daily, Workdays only (Mon–Fri), Weekends (Sat–Sun), Weekly, or Monthly. Each period tracks your progress independently.",
      { field: "goal-type", goalType: "minimum" },
    ),
    {
      ...step(
        "goal-duration",
        "goal-duration",
        "Target Duration",
        "Set how many hours and minutes you want to aim for. Use the +/− buttons to adjust quickly.",
      ),
      nextLabel: "Got it!",
    },
  ];
}
