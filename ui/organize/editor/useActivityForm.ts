import { useCallback, useMemo, useState } from "react";
import type {
  Activity,
  ActivityFields,
  Area,
  GoalPeriodType,
  GoalSchedule,
  GoalType,
} from "../../core/records";
import { clampDay } from "../goals/schedule";
import { emptyForm, formFromActivity, type ActivityFormState } from "./formState";
import { requestBody } from "./requestBody";
import { errorsFromFailure } from "./saveFailure";
import { evenSplit, retypePercentage } from "./split";
import { fillSample, type EditorSection, type SampleRequest } from "./tourSample";
import { validateForm, type FormErrors, type FormField } from "./validation";

/** What the editor is opened on: a new activity (perhaps under a parent) or a stored one. */
export type EditorTarget =
  { mode: "add"; parentId: number | null } | { mode: "edit"; activity: Activity };

interface EditorState {
  form: ActivityFormState;
  errors: FormErrors;
  touched: Partial<Record<FormField, boolean>>;
  submitted: boolean;
  saving: boolean;
  open: Record<EditorSection, boolean>;
  view: "form" | "icon";
}

function startState(target: EditorTarget, usesAreas: boolean): EditorState {
  const adding = target.mode === "add";
  return {
    form: adding ? emptyForm(target.parentId) : formFromActivity(target.activity),
    errors: {},
    touched: {},
    submitted: false,
    saving: false,
    // A new activity starts with its split in view; a stored one with every section closed.
    open: { assignments: adding && usesAreas, goal: false },
    view: "form",
  };
}

const ALL_TOUCHED: Record<FormField, boolean> = {
  name: true,
  assignments: true,
  goal: true,
  trackable: true,
};

interface Saving {
  addActivity: (payload: ActivityFields) => Promise<unknown>;
  updateActivity: (id: number, payload: ActivityFields) => Promise<unknown>;
  /** Called after a successful save; the dialog closes and forgets the form. */
  onSaved: () => void;
}

interface FormContext extends Saving {
  target: EditorTarget;
  usesAreas: boolean;
  areas: readonly Area[];
  activities: readonly Activity[];
}

/** The activity editor's working copy, its checks, its sections and its save. */
export function useActivityForm({
  target,
  usesAreas,
  areas,
  activities,
  addActivity,
  updateActivity,
  onSaved,
}: FormContext) {
  const [state, setState] = useState(() => startState(target, usesAreas));

  /** Applies a change of the form; a field whose message shows is checked again at once. */
  const change = useCallback(
    (edit: (form: ActivityFormState) => ActivityFormState, clears: FormField[] = []) => {
      setState((current) => {
        const form = edit(current.form);
        const errors = { ...current.errors };
        for (const field of clears) errors[field] = undefined;
        const fresh = validateForm(form, usesAreas);
        for (const field of ["name", "assignments"] as const) {
          if (errors[field] !== undefined) errors[field] = fresh[field];
        }
        return { ...current, form, errors };
      });
    },
    [usesAreas],
  );

  const setName = useCallback(
    (name: string) => {
      change((form) => ({ ...form, name }));
    },
    [change],
  );

  const leaveName = useCallback(() => {
    setState((current) => ({
      ...current,
      touched: { ...current.touched, name: true },
      errors: { ...validateForm(current.form, usesAreas), trackable: current.errors.trackable },
    }));
  }, [usesAreas]);

  const setIcon = useCallback(
    (icon: string) => {
      change((form) => ({ ...form, icon }));
    },
    [change],
  );
  const setIconColor = useCallback(
    (iconColor: string) => {
      change((form) => ({ ...form, iconColor }));
    },
    [change],
  );
  const setParent = useCallback(
    (parent_id: number | null) => {
      change((form) => ({ ...form, parent_id }));
    },
    [change],
  );

  const showView = useCallback((view: EditorState["view"]) => {
    setState((current) => ({ ...current, view }));
  }, []);

  const setSectionOpen = useCallback((section: EditorSection, open: boolean) => {
    setState((current) => ({ ...current, open: { ...current.open, [section]: open } }));
  }, []);

  const setTrackable = useCallback(
    (trackableEnabled: boolean) => {
      change((form) => ({ ...form, trackableEnabled }), ["trackable"]);
      // On with areas in use shows the split; off hides it.
      setSectionOpen("assignments", trackableEnabled && usesAreas);
    },
    [change, setSectionOpen, usesAreas],
  );

  // The area split.
  const addAssignment = useCallback(() => {
    change((form) => {
      const used = new Set(form.assignments.map((row) => row.area_id));
      const free = areas.find((area) => !used.has(area.id));
      const rows = [...form.assignments, { area_id: free?.id ?? null, percentage: 0 }];
      const shares = evenSplit(rows.length);
      return {
        ...form,
        assignments: rows.map((row, i) => ({ ...row, percentage: shares[i] ?? 0 })),
      };
    });
  }, [change, areas]);

  const removeAssignment = useCallback(
    (index: number) => {
      change((form) => {
        const rows = form.assignments.filter((_, i) => i !== index);
        const shares = evenSplit(rows.length);
        return {
          ...form,
          assignments: rows.map((row, i) => ({ ...row, percentage: shares[i] ?? 0 })),
        };
      });
    },
    [change],
  );

  const setAssignmentArea = useCallback(
    (index: number, areaId: number) => {
      change((form) => ({
        ...form,
        assignments: form.assignments.map((row, i) =>
          i === index ? { ...row, area_id: areaId } : row,
        ),
      }));
    },
    [change],
  );

  const typePercentage = useCallback(
    (index: number, text: string) => {
      change((form) => {
        const values = retypePercentage(
          form.assignments.map((row) => row.percentage),
          index,
          text,
        );
        return {
          ...form,
          assignments: form.assignments.map((row, i) => ({
            ...row,
            percentage: values[i] ?? row.percentage,
          })),
        };
      });
    },
    [change],
  );

  /** Values written as they are, without spreading: what the ring's handles leave behind. */
  const setPercentages = useCallback(
    (values: readonly number[]) => {
      change((form) => ({
        ...form,
        assignments: form.assignments.map((row, i) => ({
          ...row,
          percentage: values[i] ?? row.percentage,
        })),
      }));
    },
    [change],
  );

  // The goal: every change of it clears its message.
  const changeGoal = useCallback(
    (edit: (form: ActivityFormState) => ActivityFormState) => {
      change(edit, ["goal"]);
    },
    [change],
  );

  const setGoalEnabled = useCallback(
    (goalEnabled: boolean) => {
      changeGoal((form) => ({ ...form, goalEnabled }));
      setSectionOpen("goal", goalEnabled);
    },
    [changeGoal, setSectionOpen],
  );
  const setGoalType = useCallback(
    (goalType: GoalType) => {
      changeGoal((form) => ({ ...form, goalType }));
    },
    [changeGoal],
  );
  const setPeriod = useCallback(
    (periodType: GoalPeriodType) => {
      changeGoal((form) => ({
        ...form,
        periodType,
        // A weekly or monthly goal starts from an empty schedule of its own; the others have none.
        customSchedule:
          periodType === "weekly" || periodType === "monthly"
            ? { type: periodType, schedule: {} }
            : null,
      }));
    },
    [changeGoal],
  );
  const setTarget = useCallback(
    (minutes: number) => {
      changeGoal((form) => ({ ...form, targetMinutes: clampDay(minutes) }));
    },
    [changeGoal],
  );
  const setSchedule = useCallback(
    (customSchedule: GoalSchedule) => {
      changeGoal((form) => ({ ...form, customSchedule }));
    },
    [changeGoal],
  );

  /** The tour's example, filled into the form and brought into view. */
  const applySample = useCallback(
    (request: SampleRequest) => {
      setState((current) => {
        const fill = fillSample(current.form, request, activities, areas);
        return {
          ...current,
          form: fill.form,
          open: fill.open ? { ...current.open, [fill.open]: true } : current.open,
        };
      });
    },
    [activities, areas],
  );

  const save = useCallback(async () => {
    if (state.saving) return;
    const { form } = state;
    const errors = { ...validateForm(form, usesAreas) };
    const failed = Object.keys(errors).length > 0;
    setState((current) => ({
      ...current,
      submitted: true,
      errors,
      saving: !failed,
      // The sections that hold a message open, so that it shows.
      open: {
        assignments:
          current.open.assignments || (form.trackableEnabled && errors.assignments !== undefined),
        goal: current.open.goal || (form.goalEnabled && errors.goal !== undefined),
      },
    }));
    if (failed) return;

    const body = requestBody(form, usesAreas);
    try {
      if (target.mode === "add") await addActivity(body);
      else await updateActivity(target.activity.id, body);
      onSaved();
    } catch (failure) {
      setState((current) => ({
        ...current,
        saving: false,
        errors: errorsFromFailure(failure),
        touched: ALL_TOUCHED,
      }));
    }
  }, [state, usesAreas, target, addActivity, updateActivity, onSaved]);

  const shown = useMemo(() => {
    const visible: FormErrors = {};
    for (const field of Object.keys(ALL_TOUCHED) as FormField[]) {
      if (state.submitted || state.touched[field]) visible[field] = state.errors[field];
    }
    return visible;
  }, [state.errors, state.submitted, state.touched]);

  return {
    ...state,
    shownErrors: shown,
    setName,
    leaveName,
    setIcon,
    setIconColor,
    setParent,
    showView,
    setSectionOpen,
    setTrackable,
    addAssignment,
    removeAssignment,
    setAssignmentArea,
    typePercentage,
    setPercentages,
    setGoalEnabled,
    setGoalType,
    setPeriod,
    setTarget,
    setSchedule,
    applySample,
    save,
  };
}

export type ActivityForm = ReturnType<typeof useActivityForm>;
