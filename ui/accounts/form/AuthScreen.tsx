import type { ReactNode } from "react";
import { Header } from "../../core/frame/Header";

interface AuthScreenProps {
  children: ReactNode;
  /** Reset password and e-mail verification show the signed-out header above the card. */
  withHeader?: boolean;
  /** The screen's title and status line, when they stand above the card rather than in it. */
  heading?: ReactNode;
  /** Shown under the card, for the link to the other form. */
  footer?: ReactNode;
}

// The card hangs from a fixed height, a little above the middle of the window, instead of being
// centred: a centred card moved as a whole whenever an error banner made it taller.
export function AuthScreen({ children, withHeader = false, heading, footer }: AuthScreenProps) {
  return (
    <div className="flex min-h-screen flex-col bg-gradient-to-br from-sky-50 via-page to-indigo-50 dark:from-page dark:via-page dark:to-neutral-900">
      {withHeader && <Header />}
      <main className="flex flex-1 flex-col items-center px-4 pt-[max(2.5rem,calc(50vh-18rem))] pb-10">
        {heading && <div className="mb-6 w-full max-w-md text-center">{heading}</div>}
        <div
          data-card
          className="w-full max-w-md rounded-2xl border border-line bg-surface/90 p-8 shadow-xl backdrop-blur"
        >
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
      <p className="mt-1 text-sm text-muted">{subtitle}</p>
    </div>
  );
}
