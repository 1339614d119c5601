import { Card } from "../../core/ui/Card";
import { MUTED_TEXT } from "../../core/ui/styles";

/** The "Activities" tab, loaded as its own chunk. */
export function ActivitiesPage() {
  return (
    <Card className="max-w-2xl p-6">
      <p className={`text-sm leading-6 ${MUTED_TEXT}`}>
        Editing your activities here is coming in a later version of hourloom.
      </p>
    </Card>
  );
}
