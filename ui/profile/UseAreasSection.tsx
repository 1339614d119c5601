import { useState } from "react";
import { apiClient } from "../core/api/apiClient";
import type { User } from "../core/records";
import { useDataStore } from "../core/store/dataStore";
import { CheckboxSection } from "./Section";

interface UseAreasSectionProps {
  useAreas: boolean;
  onSaved: (user: User) => void;
}

/** Whether the account groups its activities into life areas. */
export function UseAreasSection({ useAreas, onSaved }: UseAreasSectionProps) {
  const [sending, setSending] = useState(false);
  const toggle = async () => {
    setSending(true);
    try {
      onSaved(await apiClient.updateProfile({ use_areas: !useAreas }));
      // Every cached answer was shaped by the old choice (assignments, area statistics).
      useDataStore.getState().clearCache();
    } catch (failure) {
      console.error("Failed to update use_areas:", failure);
    } finally {
      setSending(false);
    }
  };
  return (
    <CheckboxSection
      title="Use life areas"
      description="Organize activities into life areas (work, health, etc.) with percentage-based assignments. Disable for simpler tracking without areas."
      checked={useAreas}
      disabled={sending}
      onCheckedChange={() => void toggle()}
    />
  );
}
