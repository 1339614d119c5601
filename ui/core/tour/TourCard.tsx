import { useId, type CSSProperties, type RefObject } from "react";
import { Button } from "../ui/Button";
import { cx } from "../ui/cx";
import { MUTED_TEXT, SURFACE } from "../ui/styles";
import { CARD_WIDTH, type CardPlacement } from "./cardPlacement";

function placementStyle(placement: CardPlacement): CSSProperties {
  switch (placement.kind) {
    case "band":
      return placement.at === "top"
        ? { top: placement.top, left: placement.inset, right: placement.inset }
        : { bottom: placement.bottom, left: placement.inset, right: placement.inset };
    case "anchored":
      return { top: placement.top, left: placement.left, width: CARD_WIDTH };
    case "centred":
      return { top: "50%", left: "50%", width: CARD_WIDTH, translate: "-50% -50%" };
  }
}

interface TourCardProps {
  cardRef: RefObject<HTMLDivElement | null>;
  placement: CardPlacement;
  title: string;
  body: string;
  counter: string;
  /** Null hides the forward button. */
  forwardLabel: string | null;
  showBack: boolean;
  onForward: () => void;
  onBack: () => void;
  onSkip: () => void;
}

/** The explanation of one step: title, counter, text, and the ways on. */
export function TourCard({
  cardRef,
  placement,
  title,
  body,
  counter,
  forwardLabel,
  showBack,
  onForward,
  onBack,
  onSkip,
}: TourCardProps) {
  const titleId = useId();
  const bodyId = useId();
  return (
    <div
      ref={cardRef}
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      aria-describedby={bodyId}
      className={cx(
        SURFACE,
        "pointer-events-auto fixed flex max-w-[calc(100vw-2rem)] flex-col gap-3 rounded-xl p-5 shadow-xl",
        // A dimmed dark page is nearly as dark as a surface: the card stands a shade lighter.
        "dark:border-neutral-700 dark:bg-neutral-800",
      )}
      style={placementStyle(placement)}
    >
      <div className="flex items-start justify-between gap-3">
        <h2 id={titleId} className="text-base leading-snug font-semibold">
          {title}
        </h2>
        <span className={cx("shrink-0 pt-0.5 text-xs tabular-nums", MUTED_TEXT)}>{counter}</span>
      </div>
      <p id={bodyId} className={cx("text-sm leading-relaxed", MUTED_TEXT)}>
        {body}
      </p>
      <div className="mt-1 flex items-center justify-between gap-2">
        <Button
          variant="ghost"
          size="sm"
          className="-ml-2 dark:hover:bg-neutral-700"
          onClick={onSkip}
        >
          Skip tour
        </Button>
        <div className="flex gap-2">
          {showBack && (
            <Button variant="outline" size="sm" onClick={onBack}>
              Back
            </Button>
          )}
          {forwardLabel !== null && (
            <Button size="sm" data-tour-forward onClick={onForward}>
              {forwardLabel}
            </Button>
          )}
        </div>
      </div>
    </div>
  );
}
