import { apiClient } from "../core/api/apiClient";
import { useDataStore } from "../core/store/dataStore";
import { useTimeTracking } from "../core/tracking/useTimeTracking";
import { ConfirmationWord, DangerCard } from "./DangerCard";

/** Removes the areas, activities and history of the account; the account itself stays. */
export function ClearDataCard() {
  const { refreshCurrentTracking } = useTimeTracking();
  return (
    <DangerCard
      anchor="clear-data"
      title="Clear all data"
      description="Delete all areas, activities, and tracking history"
      warning={
        <>
          This action cannot be undone. Type <ConfirmationWord /> to confirm.
        </>
      }
      action="Clear all data"
      busyAction="Clearing..."
      fallbackError="Failed to clear data. Please try again."
      successText="All data cleared successfully."
      onConfirm={async () => {
        await apiClient.clearAllData();
        useDataStore.getState().clearCache();
        // A running entry went with the history.
        await refreshCurrentTracking();
      }}
    />
  );
}
