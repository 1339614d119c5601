import * as Dialog from "@radix-ui/react-dialog";
import { Menu, X } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { useAuth } from "../session/useAuth";
import { ThemeToggleButton } from "./theme/ThemeToggleButton";
import { useTheme } from "./theme/themeContext";
import { toggledTheme } from "./theme/themeRules";
import { Logo } from "./ui/Logo";

const ICON_BUTTON =
  "flex size-9 items-center justify-center rounded-md text-neutral-600 hover:bg-neutral-100 dark:text-neutral-300 dark:hover:bg-neutral-800";
const OUTLINE_BUTTON =
  "rounded-md border border-neutral-300 px-3 py-1.5 text-sm font-medium hover:bg-neutral-100 dark:border-neutral-700 dark:hover:bg-neutral-800";
const SOLID_BUTTON =
  "rounded-md bg-neutral-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-neutral-800 dark:bg-white dark:text-neutral-900 dark:hover:bg-neutral-200";

function Brand({ to }: { to: string }) {
  return (
    <Link to={to} className="flex items-center gap-2">
      <Logo className="size-8" />
      <span className="flex flex-col leading-tight">
        <span className="font-brand text-lg font-semibold">hourloom</span>
        <span className="text-xs text-neutral-500 dark:text-neutral-400">
          Time Management Platform
        </span>
      </span>
    </Link>
  );
}

function MenuSheet() {
  const [open, setOpen] = useState(false);
  const { resolvedTheme, setTheme } = useTheme();
  const close = () => {
    setOpen(false);
  };
  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Trigger className={`${ICON_BUTTON} md:hidden`} aria-label="Open menu">
        <Menu className="size-5" aria-hidden />
      </Dialog.Trigger>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-y-0 right-0 z-50 flex w-72 flex-col gap-2 bg-white p-6 shadow-xl dark:bg-neutral-900"
        >
          <div className="mb-4 flex items-center justify-between">
            <Dialog.Title className="text-lg font-semibold">Menu</Dialog.Title>
            <Dialog.Close className={ICON_BUTTON} aria-label="Close menu">
              <X className="size-5" aria-hidden />
            </Dialog.Close>
          </div>
          <button
            type="button"
            className={`${OUTLINE_BUTTON} text-left`}
            onClick={() => {
              setTheme(toggledTheme(resolvedTheme));
            }}
          >
            Theme
          </button>
          <Link to="/signin" className={OUTLINE_BUTTON} onClick={close}>
            Sign In
          </Link>
          <Link to="/signup" className={SOLID_BUTTON} onClick={close}>
            Sign Up
          </Link>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

/** The top bar of the signed-out screens; signed in the rail is the navigation instead. */
export function Header() {
  const { isAuthenticated, isLoading, isInitializing } = useAuth();
  if (isAuthenticated && !isLoading) return null;
  const busy = isLoading || isInitializing;
  return (
    <header className="border-b border-neutral-200 bg-white/80 backdrop-blur dark:border-neutral-800 dark:bg-neutral-950/80">
      <div className="mx-auto flex h-16 max-w-6xl items-center justify-between px-4">
        <Brand to={busy ? "/" : "/signin"} />
        <div className="flex items-center gap-2">
          <ThemeToggleButton className={ICON_BUTTON} aria-label="Toggle theme" />
          {busy ? (
            <>
              <span className="h-8 w-20 animate-pulse rounded-md bg-neutral-200 dark:bg-neutral-800" />
              <span className="h-8 w-20 animate-pulse rounded-md bg-neutral-200 dark:bg-neutral-800" />
            </>
          ) : (
            <>
              <div className="hidden items-center gap-2 md:flex">
                <Link to="/signin" className={OUTLINE_BUTTON}>
                  Sign In
                </Link>
                <Link to="/signup" className={SOLID_BUTTON}>
                  Sign Up
                </Link>
              </div>
              <MenuSheet />
            </>
          )}
        </div>
      </div>
    </header>
  );
}
