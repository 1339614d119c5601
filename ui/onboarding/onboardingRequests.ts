import { apiClient } from "../core/api/apiClient";
import { isSessionExpiredError } from "../core/api/errors";
import type { User } from "../core/records";
import { useDataStore } from "../core/store/dataStore";

const COMPLETE_FAILURE_LOG = "Failed to complete onboarding:";

function report(error: unknown): void {
  // An ended session is on its way to the sign-in screen: nothing to say.
  if (!isSessionExpiredError(error)) console.error(COMPLETE_FAILURE_LOG, error);
}

/**
 * Ends onboarding for good with the areas choice, and takes the answer's user. Caches go,
 * since the choice changes what every screen shows. Failures are logged; the result says
 * whether it worked.
 */
export async function completeOnboarding(
  useAreas: boolean,
  updateUser: (user: User) => void,
): Promise<boolean> {
  try {
    updateUser(await apiClient.completeOnboarding(useAreas));
    useDataStore.getState().clearCache();
    return true;
  } catch (error) {
    report(error);
    return false;
  }
}

/** Stores the areas choice before the tour starts; onboarding stays open. */
export async function saveAreasChoice(
  useAreas: boolean,
  updateUser: (user: User) => void,
): Promise<boolean> {
  try {
    updateUser(await apiClient.updateProfile({ use_areas: useAreas }));
    useDataStore.getState().clearCache();
    return true;
  } catch (error) {
    report(error);
    return false;
  }
}
