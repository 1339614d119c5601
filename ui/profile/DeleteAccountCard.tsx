import { apiClient } from "../core/api/apiClient";
import { loadPageLocation } from "../core/pageLocation";
import { TokenStorage } from "../core/storage/tokenStorage";
import { useDataStore } from "../core/store/dataStore";
import { ConfirmationWord, DangerCard } from "./DangerCard";

/**
 * Deleting the account ends every session of it on the server, so a sign-out request could only
 * be refused: the stored session (the credential store's tokens included) is forgotten here, and
 * the program starts afresh on the sign-in screen, as it does when a session ends. The new page
 * loads only once the credential store has let go of the tokens.
 */
async function deleteAccount(): Promise<void> {
  await apiClient.deleteAccount();
  TokenStorage.clearTokens();
  useDataStore.getState().clearCache();
  await TokenStorage.settled();
  loadPageLocation("/signin");
}

/** Deletes the account with everything in it, and signs out. */
export function DeleteAccountCard() {
  return (
    <DangerCard
      title="Delete account"
      description="Permanently delete your account and all data"
      warning={
        <>
          This will permanently delete your account, all areas, activities, tracking history, and
          sign you out. This action <strong className="font-semibold">cannot be undone</strong>.
          Type <ConfirmationWord /> to confirm.
        </>
      }
      action="Delete my account"
      busyAction="Deleting account..."
      fallbackError="Failed to delete account. Please try again."
      onConfirm={deleteAccount}
    />
  );
}
