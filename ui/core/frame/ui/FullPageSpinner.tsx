import { Spinner } from "./Spinner";

export function FullPageSpinner({ label }: { label: string }) {
  return (
    <div
      role="status"
      className="flex min-h-screen flex-col items-center justify-center gap-3 text-sm text-muted"
    >
      <Spinner className="size-8" />
      <p>{label}</p>
    </div>
  );
}
