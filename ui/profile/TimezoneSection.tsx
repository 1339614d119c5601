import { Check } from "lucide-react";
import { useId, useState } from "react";
import { failureText, fieldMessage, isReportable } from "../core/api/failures";
import { apiClient } from "../core/api/apiClient";
import { Spinner } from "../core/frame/ui/Spinner";
import type { User } from "../core/records";
import { Button } from "../core/ui/Button";
import { cx } from "../core/ui/cx";
import { MUTED_TEXT } from "../core/ui/styles";
import { SECTION_PADDING } from "./Section";
import { TimezoneChooser } from "./TimezoneChooser";
import { useTimedFlag } from "./useTimedFlag";

const SAVED_SHOWN_MS = 2_000;

interface TimezoneSectionProps {
  /** The zone the profile holds. */
  saved: string;
  onSaved: (user: User) => void;
}

/** The profile's time zone: chosen here first, sent only on "Save". */
export function TimezoneSection({ saved, onSaved }: TimezoneSectionProps) {
  const headingId = useId();
  const [choice, setChoice] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [savedShown, showSaved, hideSaved] = useTimedFlag(SAVED_SHOWN_MS);
  const selected = choice ?? saved;
  const changed = selected !== saved;

  const choose = (zone: string) => {
    setChoice(zone);
    setError(null);
    hideSaved();
  };

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      onSaved(await apiClient.updateProfile({ timezone: selected }));
      setChoice(null);
      showSaved();
    } catch (failure) {
      if (isReportable(failure)) {
        setError(
          fieldMessage(failure, "timezone") ?? failureText(failure, "Failed to update timezone"),
        );
      }
    } finally {
      setSaving(false);
    }
  };

  let status = null;
  if (saving) {
    status = (
      <span className={cx("flex items-center gap-1.5", MUTED_TEXT)}>
        <Spinner />
        Saving...
      </span>
    );
  } else if (error) {
    status = <span className="text-red-600 dark:text-red-400">{error}</span>;
  } else if (savedShown) {
    status = (
      <span className="flex items-center gap-1.5 text-green-700 dark:text-green-400">
        <Check className="size-4" aria-hidden />
        Saved
      </span>
    );
  }

  return (
    <section aria-labelledby={headingId} className={cx("flex flex-col gap-3", SECTION_PADDING)}>
      <h2 id={headingId} className="text-sm font-semibold">
        Timezone
      </h2>
      <div className="flex flex-wrap items-center gap-2">
        <TimezoneChooser
          value={selected}
          onChange={choose}
          disabled={saving}
          labelledBy={headingId}
        />
        {changed && !saving && (
          <>
            <Button
              variant="outline"
              onClick={() => {
                setChoice(null);
                setError(null);
              }}
            >
              Cancel
            </Button>
            <Button onClick={() => void save()}>Save</Button>
          </>
        )}
        <span role="status" className="text-sm">
          {status}
        </span>
      </div>
    </section>
  );
}
