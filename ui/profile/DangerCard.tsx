import { CheckCircle2, ChevronDown } from "lucide-react";
import { useEffect, useId, useRef, useState, type ReactNode } from "react";
import { failureText, isReportable } from "../core/api/failures";
import { Button } from "../core/ui/Button";
import { Card } from "../core/ui/Card";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "../core/ui/Collapsible";
import { cx } from "../core/ui/cx";
import { INPUT_CLASS } from "../core/ui/TextField";
import { tourAnchor, type TourAnchor } from "../core/ui/tourAnchors";
import { isConfirmed } from "./confirmation";
import { RowButton } from "./Section";

const SUCCESS_SHOWN_MS = 2_000;

interface DangerCardProps {
  title: string;
  description: string;
  /** What the action destroys, and that the word below confirms it. */
  warning: ReactNode;
  action: string;
  busyAction: string;
  /** Said when a failure has no message of its own. */
  fallbackError: string;
  /** Does the deed; a failure is thrown. */
  onConfirm: () => Promise<void>;
  /**
   * Shown in place of the body after success, until the card closes by itself. Without it the
   * card stays busy: the screen is about to go.
   */
  successText?: string;
  anchor?: TourAnchor;
}

/** An expandable card for an action that cannot be undone, done only once "delete" is typed. */
export function DangerCard({
  title,
  description,
  warning,
  action,
  busyAction,
  fallbackError,
  onConfirm,
  successText,
  anchor,
}: DangerCardProps) {
  const titleId = useId();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      clearTimeout(closing.current);
    },
    [],
  );

  const openChange = (next: boolean) => {
    clearTimeout(closing.current);
    setOpen(next);
    setTyped("");
    setError(null);
    setDone(false);
  };

  const confirm = async () => {
    if (!isConfirmed(typed) || busy) return;
    setBusy(true);
    setError(null);
    try {
      await onConfirm();
    } catch (failure) {
      setBusy(false);
      if (isReportable(failure)) setError(failureText(failure, fallbackError));
      return;
    }
    if (successText === undefined) return;
    setBusy(false);
    setTyped("");
    setDone(true);
    closing.current = setTimeout(() => {
      setDone(false);
      setOpen(false);
    }, SUCCESS_SHOWN_MS);
  };

  return (
    <Card
      className="overflow-hidden border-red-200 dark:border-red-900/70"
      {...(anchor && tourAnchor(anchor))}
    >
      <Collapsible open={open} onOpenChange={openChange}>
        <CollapsibleTrigger asChild>
          <RowButton
            title={title}
            description={description}
            titleClassName="text-red-600 dark:text-red-400"
            aside={
              <ChevronDown
                className={cx(
                  "size-4 shrink-0 text-muted transition-transform",
                  open && "rotate-180",
                )}
                aria-hidden
              />
            }
          />
        </CollapsibleTrigger>
        <CollapsibleContent className="border-t border-red-200 px-6 py-5 dark:border-red-900/70">
          {done ? (
            <p
              role="status"
              className="flex items-center gap-2 text-sm text-green-700 dark:text-green-400"
            >
              <CheckCircle2 className="size-4 shrink-0" aria-hidden />
              {successText}
            </p>
          ) : (
            <form
              aria-labelledby={titleId}
              onSubmit={(event) => {
                event.preventDefault();
                void confirm();
              }}
              className="flex flex-col gap-3"
            >
              <span id={titleId} className="sr-only">
                {title}
              </span>
              <p className="text-sm text-neutral-700 dark:text-neutral-300">{warning}</p>
              <input
                type="text"
                value={typed}
                placeholder='Type "delete" to confirm'
                aria-label='Type "delete" to confirm'
                autoComplete="off"
                autoCapitalize="off"
                autoCorrect="off"
                spellCheck={false}
                disabled={busy}
                className={cx(INPUT_CLASS, "max-w-sm border-field-line")}
                onChange={(event) => {
                  setTyped(event.target.value);
                }}
              />
              {error && (
                <p role="alert" className="text-sm text-red-600 dark:text-red-400">
                  {error}
                </p>
              )}
              <Button
                type="submit"
                variant="danger"
                busy={busy}
                disabled={!isConfirmed(typed)}
                className="self-start"
              >
                {busy ? busyAction : action}
              </Button>
            </form>
          )}
        </CollapsibleContent>
      </Collapsible>
    </Card>
  );
}

/** The confirmation word as the warnings show it. */
export function ConfirmationWord() {
  return (
    <code className="rounded bg-neutral-100 px-1 py-0.5 font-mono text-[0.85em] dark:bg-neutral-800">
      delete
    </code>
  );
}
