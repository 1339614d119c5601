import { useEffect } from "react";
import { useAuth } from "../../session/useAuth";
import { credentialStoreUnavailable } from "../../shell";
import { useToast } from "../toast/useToast";

export const CREDENTIAL_STORE_NOTICE =
  "The system keyring is not available, so your sign-in cannot be kept: you will have to sign in again the next time you start hourloom.";

// Session storage lasts as long as the program runs: once per start, not once per page load.
const SHOWN_KEY = "credential_store_notice_shown";
const NOTICE_MS = 10_000;

function noticeShown(): boolean {
  try {
    if (sessionStorage.getItem(SHOWN_KEY) !== null) return true;
    sessionStorage.setItem(SHOWN_KEY, "true");
  } catch {
    // Without session storage the notice may come again after a reload; better than never.
  }
  return false;
}

/**
 * Inside the shell, when the credential store could not be read, a sign-in works but is lost at
 * the next start. The user hears of it once, when they first sign in.
 */
export function CredentialStoreNotice() {
  const { isAuthenticated } = useAuth();
  const { showToast } = useToast();
  useEffect(() => {
    if (!isAuthenticated || !credentialStoreUnavailable() || noticeShown()) return;
    showToast(CREDENTIAL_STORE_NOTICE, "info", NOTICE_MS);
  }, [isAuthenticated, showToast]);
  return null;
}
