import { Plus } from "lucide-react";
import { useNavigate } from "react-router";
import { Button } from "../../core/ui/Button";

/** What a view shows with nothing to list, and the way to the catalogue. */
export function NoActivities({ text }: { text: string }) {
  const navigate = useNavigate();
  return (
    <div className="flex flex-col items-center gap-4 rounded-xl border-2 border-dashed border-neutral-300 px-6 py-12 text-center dark:border-neutral-700">
      <p className="text-sm text-muted">{text}</p>
      <Button
        onClick={() => {
          void navigate("/settings/activities");
        }}
      >
        <Plus className="size-4" aria-hidden />
        Create Activity
      </Button>
    </div>
  );
}
