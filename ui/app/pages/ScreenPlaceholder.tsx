import { ArrowRight } from "lucide-react";
import { Link } from "react-router";
import { PageHeader } from "../../core/frame/PageHeader";

export const NOT_YET = "This screen is coming in a later version of hourloom.";

interface ScreenPlaceholderProps {
  title: string;
  description?: string;
  /** What the user can and cannot do here yet. */
  note?: string;
  /** The label of the way on to "/track"; null on "/track" itself. */
  trackLink?: string | null;
}

/** Stands where a screen of later work will be: says so, and leads on to what works. */
export function ScreenPlaceholder({
  title,
  description,
  note = NOT_YET,
  trackLink = "Go to Track",
}: ScreenPlaceholderProps) {
  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader title={title} {...(description !== undefined && { description })} />
      <section className="max-w-2xl rounded-xl border border-line bg-surface p-6">
        <p className="text-sm leading-6 text-neutral-600 dark:text-neutral-300">{note}</p>
        {trackLink !== null && (
          <Link
            to="/track"
            className="mt-4 inline-flex items-center gap-2 rounded-md bg-neutral-900 px-4 py-2 text-sm font-medium text-white hover:bg-neutral-800 dark:bg-white dark:text-neutral-900 dark:hover:bg-neutral-200"
          >
            {trackLink}
            <ArrowRight className="size-4" aria-hidden />
          </Link>
        )}
      </section>
    </main>
  );
}
