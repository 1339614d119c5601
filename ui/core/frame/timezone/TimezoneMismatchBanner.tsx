import { Globe } from "lucide-react";
import { useState } from "react";
import { apiClient } from "../../api/apiClient";
import { isSessionExpiredError } from "../../api/errors";
import { useAuth } from "../../session/useAuth";
import { Spinner } from "../ui/Spinner";
import { DISMISSED_KEY, computerZone, sameTimezone, timezoneLabel } from "./timezoneRules";

function readDismissed(): string | null {
  try {
    return sessionStorage.getItem(DISMISSED_KEY);
  } catch {
    return null;
  }
}

/** Warns when the computer's time zone differs from the profile's, and offers to update it. */
export function TimezoneMismatchBanner() {
  const { isAuthenticated, user, updateUser } = useAuth();
  const [zone] = useState(computerZone);
  const [dismissed, setDismissed] = useState(() => zone !== null && readDismissed() === zone);
  const [updating, setUpdating] = useState(false);
  const [error, setError] = useState<string | null>(null);

  if (!isAuthenticated || !user || zone === null || dismissed) return null;
  if (sameTimezone(zone, user.timezone)) return null;

  const keepCurrent = () => {
    try {
      sessionStorage.setItem(DISMISSED_KEY, zone);
    } catch {
      // Without session storage the banner is hidden for this page load only.
    }
    setDismissed(true);
  };

  const updateTimezone = async () => {
    setUpdating(true);
    setError(null);
    try {
      updateUser(await apiClient.updateProfile({ timezone: zone }));
    } catch (failure) {
      if (!isSessionExpiredError(failure)) {
        setError(
          failure instanceof Error && failure.message
            ? failure.message
            : "Failed to update timezone",
        );
      }
    } finally {
      setUpdating(false);
    }
  };

  return (
    <div
      role="status"
      className="flex flex-wrap items-center gap-3 border-b border-amber-300 bg-amber-50 px-4 py-2 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-950 dark:text-amber-100"
    >
      <Globe className="size-4 shrink-0" aria-hidden />
      <p className="min-w-0 flex-1">
        <span className="font-medium">Timezone mismatch detected.</span>{" "}
        {`Your browser is set to ${timezoneLabel(zone)}, but your profile uses ${timezoneLabel(user.timezone)}.`}
      </p>
      {error && <span className="text-red-700 dark:text-red-300">{error}</span>}
      <div className="flex gap-2">
        <button
          type="button"
          disabled={updating}
          onClick={keepCurrent}
          className="rounded-md border border-amber-400 px-3 py-1 hover:bg-amber-100 disabled:opacity-50 dark:border-amber-600 dark:hover:bg-amber-900"
        >
          Keep current
        </button>
        <button
          type="button"
          disabled={updating}
          onClick={() => void updateTimezone()}
          className="flex items-center gap-1.5 rounded-md bg-amber-700 px-3 py-1 text-white hover:bg-amber-800 disabled:opacity-50"
        >
          {updating && <Spinner className="size-3.5" />}
          {updating ? "Updating..." : "Update timezone"}
        </button>
      </div>
    </div>
  );
}
