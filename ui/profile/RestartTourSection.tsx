import { RotateCcw } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { apiClient } from "../core/api/apiClient";
import { Spinner } from "../core/frame/ui/Spinner";
import type { User } from "../core/records";
import { RowButton } from "./Section";
import { onboardingTourStart } from "./tourStart";

/** Marks both tours unseen and opens the onboarding tour's first screen. */
export function RestartTourSection({ onSaved }: { onSaved: (user: User) => void }) {
  const navigate = useNavigate();
  const [sending, setSending] = useState(false);
  const restart = async () => {
    setSending(true);
    try {
      const user = await apiClient.updateProfile({
        onboarding_completed: false,
        activity_form_tour_completed: false,
      });
      onSaved(user);
      void navigate(onboardingTourStart(user));
    } catch (failure) {
      console.error("Failed to restart tour:", failure);
      setSending(false);
    }
  };
  return (
    <RowButton
      title="Restart onboarding tour"
      description="Go through the guided tour again"
      disabled={sending}
      aside={
        sending ? (
          <Spinner className="size-4 text-muted" />
        ) : (
          <RotateCcw className="size-4 shrink-0 text-muted" aria-hidden />
        )
      }
      onClick={() => void restart()}
    />
  );
}
