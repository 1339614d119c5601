import type { ReactNode } from "react";
import { Header } from "../../core/frame/Header";

interface AuthScreenProps {
  children: ReactNode;
  /** Reset password and e-mail verification show the signed-out header above the card. */
  withHeader?: boolean;
  /** Shown under the card, for the link to the other form. */
  footer?: ReactNode;
}

export function AuthScreen({ children, withHeader = false, footer }: AuthScreenProps) {
  return (
    <div className="flex min-h-screen flex-col bg-gradient-to-br from-sky-50 via-white to-indigo-50 dark:from-neutral-950 dark:via-neutral-900 dark:to-indigo-950">
      {withHeader && <Header />}
      <main className="flex flex-1 flex-col items-center justify-center px-4 py-10">
        <div className="w-full max-w-md rounded-2xl border border-neutral-200 bg-white/90 p-8 shadow-xl backdrop-blur dark:border-neutral-800 dark:bg-neutral-900/90">
          {children}
        </div>
        {footer && <p className="mt-6 text-sm text-neutral-600 dark:text-neutral-400">{footer}</p>}
      </main>
    </div>
  );
}

export function CardTitle({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <div className="mb-6 text-center">
      <h1 className="text-2xl font-semibold tracking-tight">{title}</h1>
      <p className="mt-1 text-sm text-neutral-500 dark:text-neutral-400">{subtitle}</p>
    </div>
  );
}
