import { useCallback, useEffect, useState } from "react";
import { apiClient } from "../../core/api/apiClient";
import { useAuth } from "../../core/session/useAuth";
import { FILL_SAMPLE_EVENT, type SampleRequest } from "./tourSample";

/** The pause between the dialog opening and the form tour's first step. */
const FORM_TOUR_DELAY_MS = 400;

interface FormTourOptions {
  /** The tour runs only over a new activity, once per user, and only where one is mounted. */
  available: boolean;
  onSample: (request: SampleRequest) => void;
}

/**
 * Whether the activity-form tour shows over the editor, and its end. While it shows, the
 * editor takes the tour's examples from the page event `FILL_SAMPLE_EVENT`, sent on `window`
 * as a CustomEvent whose detail is a `SampleRequest`.
 */
export function useFormTour({ available, onSample }: FormTourOptions) {
  const { user, updateUser } = useAuth();
  const [running, setRunning] = useState(false);
  const due = available && user !== null && !user.activity_form_tour_completed;

  useEffect(() => {
    if (!due) return;
    const timer = setTimeout(() => {
      setRunning(true);
    }, FORM_TOUR_DELAY_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [due]);

  useEffect(() => {
    if (!running) return;
    const listener = (event: Event) => {
      if (event instanceof CustomEvent) onSample(event.detail as SampleRequest);
    };
    window.addEventListener(FILL_SAMPLE_EVENT, listener);
    return () => {
      window.removeEventListener(FILL_SAMPLE_EVENT, listener);
    };
  }, [running, onSample]);

  /** Finishing and skipping both mean the tour was seen. */
  const finish = useCallback(() => {
    setRunning(false);
    apiClient
      .updateProfile({ activity_form_tour_completed: true })
      .then(updateUser)
      .catch((error: unknown) => {
        console.error("Failed to mark form tour completed:", error);
      });
  }, [updateUser]);

  return { running, finish };
}
