import { useEffect, useId, useState } from "react";
import { Navigate, useNavigate } from "react-router";
import { apiClient } from "../core/api/apiClient";
import { FullPageSpinner } from "../core/frame/ui/FullPageSpinner";
import { Logo } from "../core/frame/ui/Logo";
import { Spinner } from "../core/frame/ui/Spinner";
import type { Area } from "../core/records";
import { useAuth } from "../core/session/useAuth";
import { Button } from "../core/ui/Button";
import { Card } from "../core/ui/Card";
import { cx } from "../core/ui/cx";
import { MUTED_TEXT } from "../core/ui/styles";
import { Switch } from "../core/ui/Switch";
import { completeOnboarding, saveAreasChoice } from "./onboardingRequests";
import { firstTourAddress } from "./tour/handOver";

const NO_COLOR = "#888";

/** The areas the account starts with, read once, straight from the backend. */
function useStartingAreas(): Area[] | null {
  const [areas, setAreas] = useState<Area[] | null>(null);
  useEffect(() => {
    let current = true;
    apiClient.listAreas().then(
      (answer) => {
        if (current) setAreas(answer);
      },
      () => {
        if (current) setAreas([]);
      },
    );
    return () => {
      current = false;
    };
  }, []);
  return areas;
}

function AreaChips({ areas }: { areas: Area[] | null }) {
  if (areas === null)
    return (
      <div role="status" className={cx("flex items-center gap-2 text-sm", MUTED_TEXT)}>
        <Spinner />
        <span className="sr-only">Loading...</span>
      </div>
    );
  return (
    <ul aria-label="Default areas" className="flex flex-wrap gap-2">
      {areas.map((area) => (
        <li
          key={area.id}
          className="inline-flex items-center gap-1.5 rounded-full border border-line bg-page px-3 py-1 text-sm"
        >
          <span
            aria-hidden
            className="size-2.5 shrink-0 rounded-full"
            style={{ backgroundColor: area.color ?? NO_COLOR }}
          />
          {area.name}
        </li>
      ))}
    </ul>
  );
}

/** The welcome a new account meets first ("/onboarding"): the one question, about areas. */
export function OnboardingPage() {
  const { user, isLoading, updateUser } = useAuth();
  const navigate = useNavigate();
  const areas = useStartingAreas();
  const [useAreas, setUseAreas] = useState(true);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const switchId = useId();
  const hintId = useId();

  if (isLoading) return <FullPageSpinner label="Loading..." />;
  if (!user) return <Navigate to="/signin" replace />;
  if (user.onboarding_completed && !busy) return <Navigate to="/track" replace />;

  const run = async (request: () => Promise<boolean>, then: string) => {
    setBusy(true);
    setFailed(false);
    if (await request()) {
      void navigate(then);
      return;
    }
    setBusy(false);
    setFailed(true);
  };

  return (
    <main className="flex min-h-screen items-center justify-center p-4">
      <Card className="flex w-full max-w-lg flex-col gap-5 px-8 py-7">
        <div className="flex flex-col items-center gap-3 text-center">
          <Logo className="size-14" />
          <h1 className="text-3xl leading-tight font-bold tracking-tight">
            Welcome to
            <br />
            <span className="font-brand">hourloom!</span>
          </h1>
          <p className={cx("text-sm leading-relaxed", MUTED_TEXT)}>
            Track how you spend time across every part of your life — work, health, hobbies, family
            — and discover where your hours really go.
          </p>
        </div>

        <section className="flex flex-col gap-3 rounded-lg border border-line bg-neutral-50 p-4 dark:bg-neutral-950/40">
          <div className="flex items-start justify-between gap-4">
            <div className="flex flex-col gap-1">
              <label htmlFor={switchId} className="text-sm font-medium">
                Use Life Areas
              </label>
              <p id={hintId} className={cx("text-sm leading-relaxed", MUTED_TEXT)}>
                Areas let you see the big picture — how much time each part of your life gets — and
                set balanced goals across them.
              </p>
            </div>
            <Switch
              id={switchId}
              aria-describedby={hintId}
              checked={useAreas}
              onCheckedChange={setUseAreas}
              disabled={busy}
              className="mt-0.5"
            />
          </div>
          {useAreas ? (
            <div className="flex flex-col gap-2.5">
              <p className={cx("text-sm", MUTED_TEXT)}>
                Default areas to get you started. Rename, add, or remove them anytime.
              </p>
              <AreaChips areas={areas} />
            </div>
          ) : (
            <p className={cx("text-sm", MUTED_TEXT)}>
              You can still track activities — they just won't be grouped into categories.
            </p>
          )}
        </section>

        <div className="flex flex-col gap-3">
          <p className={cx("text-center text-xs", MUTED_TEXT)}>
            You can always change this later in Settings
          </p>
          {failed && (
            <p role="alert" className="text-center text-sm text-red-600 dark:text-red-400">
              Failed to complete onboarding. Please try again.
            </p>
          )}
          <div className="flex gap-3">
            <Button
              variant="outline"
              className="flex-1"
              disabled={busy}
              onClick={() => {
                void run(() => completeOnboarding(useAreas, updateUser), "/track");
              }}
            >
              Skip
            </Button>
            <Button
              className="flex-1"
              disabled={busy}
              onClick={() => {
                void run(() => saveAreasChoice(useAreas, updateUser), firstTourAddress(useAreas));
              }}
            >
              {busy ? (
                <>
                  <Spinner />
                  Saving...
                </>
              ) : (
                "Continue"
              )}
            </Button>
          </div>
        </div>
      </Card>
    </main>
  );
}
