import type { Activity, Area, GoalType } from "../../core/records";
import type { ActivityFormState } from "./formState";

/** The page event the activity-form tour sends to fill the form with an example. */
export const FILL_SAMPLE_EVENT = "tour:fill-sample-activity";

export interface SampleRequest {
  field: "icon-name" | "parent" | "assignments" | "goal" | "goal-type";
  icon?: string;
  name?: string;
  goalType?: GoalType;
}

export type EditorSection = "assignments" | "goal";

export interface SampleFill {
  form: ActivityFormState;
  /** The section to open so the example shows. */
  open?: EditorSection;
}

const TENNIS_BALL = "\u{1F3BE}";

const SPORT = ["sport", "exercise", "fitness", "health", "workout", "training", "gym"];
const WORK = ["work", "job", "office", "career", "professional"];
const LEARNING = ["learn", "study", "education", "school", "reading"];

const HEALTH_AREA = ["health", "sport", "fitness", "wellness", "exercise"];
const LEISURE_AREA = ["leisure", "hobby", "hobbies", "fun", "recreation", "rest"];
const SOCIAL_AREA = ["social", "friend", "community", "people", "family"];

const containsAny = (text: string, words: readonly string[]) =>
  words.some((word) => text.toLowerCase().includes(word));

function sampleParent(name: string, activities: readonly Activity[]): number | null {
  const firstMatching = (words: readonly string[]) =>
    activities.find((activity) => containsAny(activity.name, words));
  let match: Activity | undefined;
  if (containsAny(name, [...SPORT, "tennis", "run", "swim", "yoga", "bike"])) {
    match = firstMatching(SPORT);
  } else if (containsAny(name, [...WORK, "focus", "meeting", "email"])) {
    match = firstMatching(WORK);
  } else if (containsAny(name, LEARNING)) {
    match = firstMatching(LEARNING);
  }
  match ??= activities.find((activity) => (activity.parent_id ?? null) === null);
  return match?.id ?? null;
}

function sampleAssignments(areas: readonly Area[]): ActivityFormState["assignments"] {
  const health = areas.find((area) => containsAny(area.name, HEALTH_AREA));
  const leisure = areas.find((area) => area !== health && containsAny(area.name, LEISURE_AREA));
  const social = areas.find(
    (area) => area !== health && area !== leisure && containsAny(area.name, SOCIAL_AREA),
  );
  const found = [health, leisure, social].filter((area) => area !== undefined);
  const shares = [[100], [100], [60, 40], [50, 25, 25]][found.length] ?? [];
  const chosen = found.length === 0 ? areas.slice(0, 1) : found;
  return chosen.map((area, index) => ({ area_id: area.id, percentage: shares[index] ?? 0 }));
}

/**
 * What the tour's example does to the form: each step fills only what is still empty, so a
 * person's own choices stay.
 */
export function fillSample(
  form: ActivityFormState,
  request: SampleRequest,
  activities: readonly Activity[],
  areas: readonly Area[],
): SampleFill {
  switch (request.field) {
    case "icon-name":
      return {
        form: {
          ...form,
          icon: form.icon === "" ? (request.icon ?? TENNIS_BALL) : form.icon,
          name: form.name === "" ? (request.name ?? "Play Tennis") : form.name,
        },
      };
    case "parent": {
      if (form.parent_id !== null) return { form };
      return { form: { ...form, parent_id: sampleParent(form.name, activities) } };
    }
    case "assignments":
      if (!form.trackableEnabled || form.assignments.length > 0) return { form };
      return { form: { ...form, assignments: sampleAssignments(areas) }, open: "assignments" };
    case "goal":
      return {
        form: form.goalEnabled
          ? form
          : {
              ...form,
              goalEnabled: true,
              goalType: "minimum",
              periodType: "daily",
              targetMinutes: 60,
              customSchedule: null,
            },
        open: "goal",
      };
    case "goal-type":
      return request.goalType ? { form: { ...form, goalType: request.goalType } } : { form };
  }
}
