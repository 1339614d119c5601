import { useEffect } from "react";

export function NotFoundPage() {
  useEffect(() => {
    const previous = document.title;
    document.title = "404: This page could not be found.";
    return () => {
      document.title = previous;
    };
  }, []);
  return (
    <main className="flex min-h-screen items-center justify-center">
      <div className="flex items-center gap-4">
        <h1 className="border-r border-neutral-300 pr-4 text-2xl font-medium dark:border-neutral-700">
          404
        </h1>
        <p className="text-sm">This page could not be found.</p>
      </div>
    </main>
  );
}
