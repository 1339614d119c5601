import { PageHeader } from "../../core/frame/PageHeader";

/** Stands where a screen of later work will be: its page header only, for now. */
export function ScreenPlaceholder({ title, description }: { title: string; description?: string }) {
  return (
    <main className="mx-auto max-w-6xl p-6">
      <PageHeader title={title} {...(description !== undefined && { description })} />
    </main>
  );
}
