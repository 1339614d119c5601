import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { TOUR_DIALOG_STEP_ATTRIBUTE } from "../ui/tourDialogStep";
import { CARD_HEIGHT, keepInFrame, placeCard } from "./cardPlacement";
import { scrollToTarget } from "./scrollToTarget";
import { Spotlight } from "./Spotlight";
import { backMove, counterText, forwardMove, offersBack, startIndex } from "./stepMovement";
import { drawingFrame } from "./targetLookup";
import { TourCard } from "./TourCard";
import {
  DEFAULT_FORWARD_LABEL,
  FINISH_LABEL,
  NO_FORWARD,
  stepHolds,
  type TourStep,
} from "./tourStep";
import { useFocusKeeper, useInputBlock } from "./useInputBlock";
import { useTargetBox } from "./useTargetBox";

export interface GuidedTourProps {
  steps: readonly TourStep[];
  onComplete: () => void;
  /** Skipping completes the tour when this is absent. */
  onSkip?: () => void;
  /** The steps shown over a dialog. */
  dialogStepIds?: readonly string[];
  /** Where this screen's first step stands in the whole tour. */
  globalOffset?: number;
  /** The whole tour's step count; default this screen's. */
  globalTotal?: number;
  /** Back from the first step: the previous screen's steps take over. */
  onBackToPreviousScreen?: () => void;
  startFromEnd?: boolean;
  /** Where the tour is drawn: inside a modal dialog for dialog steps; default the page body. */
  container?: HTMLElement | null;
}

/**
 * The spotlight tour: one step at a time, its target lit, the card beside it, and the page
 * inert to the pointer outside the card until the tour ends.
 */
export function GuidedTour({
  steps,
  onComplete,
  onSkip,
  dialogStepIds = [],
  globalOffset = 0,
  globalTotal,
  onBackToPreviousScreen,
  startFromEnd = false,
  container,
}: GuidedTourProps) {
  // Conditions look at the page, and the page changes: they are asked only when moving.
  const stepsRef = useRef(steps);
  useLayoutEffect(() => {
    stepsRef.current = steps;
  });
  const holds = useCallback((index: number) => stepHolds(stepsRef.current, index), []);

  const [index, setIndex] = useState(() =>
    startIndex(steps.length, (at) => stepHolds(steps, at), startFromEnd),
  );
  const [ended, setEnded] = useState(false);
  const step = ended ? undefined : steps[Math.min(index, steps.length - 1)];
  const inDialog = step !== undefined && dialogStepIds.includes(step.id);
  const cardRef = useRef<HTMLDivElement>(null);
  const frameElement = useMemo(() => (container ? drawingFrame(container) : null), [container]);
  const { box, viewport, frame } = useTargetBox(step?.target, frameElement);
  // The card's height as drawn: a card kept inside a dialog must fit there whole.
  const [cardHeight, setCardHeight] = useState(CARD_HEIGHT);
  const shown = step !== undefined;
  useLayoutEffect(() => {
    const card = cardRef.current;
    if (!shown || !card) return;
    const sizes = new ResizeObserver(() => {
      setCardHeight(card.offsetHeight);
    });
    sizes.observe(card);
    setCardHeight(card.offsetHeight);
    return () => {
      sizes.disconnect();
    };
  }, [shown]);

  useInputBlock(cardRef, step !== undefined);
  useFocusKeeper(cardRef, step !== undefined);

  // Each time a step becomes current: its action, its scrolling, and the dialog marker.
  const stepId = step?.id;
  useEffect(() => {
    if (stepId === undefined) return;
    const current = stepsRef.current[index];
    const leave = current?.onEnter?.();
    const cancelScroll = current?.target ? scrollToTarget(current.target, inDialog) : undefined;
    return () => {
      leave?.();
      cancelScroll?.();
    };
  }, [index, stepId, inDialog]);

  useEffect(() => {
    if (!inDialog) return;
    document.body.setAttribute(TOUR_DIALOG_STEP_ATTRIBUTE, "");
    return () => {
      document.body.removeAttribute(TOUR_DIALOG_STEP_ATTRIBUTE);
    };
  }, [inDialog, stepId]);

  // The keyboard starts on the way forward: one task later, after what the step's entry asked
  // of the page (a form filling in its example, say), so that leaving a field finds it done.
  useEffect(() => {
    if (stepId === undefined) return;
    const timer = setTimeout(() => {
      const card = cardRef.current;
      const forward = card?.querySelector<HTMLElement>("[data-tour-forward]");
      (forward ?? card?.querySelector<HTMLElement>("button"))?.focus({ preventScroll: true });
    }, 0);
    return () => {
      clearTimeout(timer);
    };
  }, [stepId]);

  const end = useCallback((then: (() => void) | undefined) => {
    setEnded(true);
    then?.();
  }, []);

  if (!step) return null;

  const placement = keepInFrame(placeCard(box, viewport), frame, cardHeight, viewport);
  const hasPrevious = onBackToPreviousScreen !== undefined;
  const label = step.nextLabel ?? DEFAULT_FORWARD_LABEL;

  const forward = () => {
    if (step.onNext?.()) return;
    const move = forwardMove(steps.length, index, holds, label === FINISH_LABEL);
    if (move.kind === "go") setIndex(move.index);
    else end(onComplete);
  };
  const back = () => {
    const move = backMove(index, holds, hasPrevious);
    if (move.kind === "go") setIndex(move.index);
    else if (move.kind === "previous-screen") end(onBackToPreviousScreen);
  };

  return createPortal(
    <div data-guided-tour className="fixed inset-0 z-[110]">
      <Spotlight target={box} />
      <TourCard
        cardRef={cardRef}
        placement={placement}
        title={step.title}
        body={step.body}
        counter={counterText(globalOffset, index, globalTotal ?? steps.length)}
        forwardLabel={label === NO_FORWARD ? null : label}
        showBack={placement.kind !== "anchored" && offersBack(index, hasPrevious)}
        onForward={forward}
        onBack={back}
        onSkip={() => {
          end(onSkip ?? onComplete);
        }}
      />
    </div>,
    container ?? document.body,
  );
}
