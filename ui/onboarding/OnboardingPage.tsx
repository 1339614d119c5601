import { ArrowRight } from "lucide-react";
import { Link, useNavigate } from "react-router";
import { apiClient } from "../core/api/apiClient";
import { PageHeader } from "../core/frame/PageHeader";
import { useAuth } from "../core/session/useAuth";
import { useDataStore } from "../core/store/dataStore";

/**
 * The onboarding screen ("/onboarding"), loaded as its own chunk. Until the guided setup is
 * here, going on marks onboarding as done (as skipping it will), so that the track screen,
 * which sends users who have not been through onboarding here, lets them in.
 */
export function OnboardingPage() {
  const { updateUser } = useAuth();
  const navigate = useNavigate();
  const goOn = async () => {
    try {
      updateUser(await apiClient.completeOnboarding(true));
      useDataStore.getState().clearCache();
    } catch (error) {
      console.error("Failed to complete onboarding:", error);
    }
    void navigate("/track");
  };
  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader title="Welcome to hourloom!" />
      <section className="max-w-2xl rounded-xl border border-line bg-surface p-6">
        <p className="text-sm leading-6 text-neutral-600 dark:text-neutral-300">
          The guided setup of your areas and activities is coming in a later version of hourloom.
          You can go straight on for now.
        </p>
        <Link
          to="/track"
          onClick={(event) => {
            event.preventDefault();
            void goOn();
          }}
          className="mt-4 inline-flex items-center gap-2 rounded-md bg-neutral-900 px-4 py-2 text-sm font-medium text-white hover:bg-neutral-800 dark:bg-white dark:text-neutral-900 dark:hover:bg-neutral-200"
        >
          Continue to Track
          <ArrowRight className="size-4" aria-hidden />
        </Link>
      </section>
    </main>
  );
}
