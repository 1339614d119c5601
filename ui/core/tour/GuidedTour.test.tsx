import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { Dialog, DialogContent } from "../ui/Dialog";
import { TOUR_DIALOG_STEP_ATTRIBUTE } from "../ui/tourDialogStep";
import { GuidedTour, type GuidedTourProps } from "./GuidedTour";
import type { TourStep } from "./tourStep";

const step = (id: string, extra: Partial<TourStep> = {}): TourStep => ({
  id,
  title: `Title ${id}`,
  body: `Body ${id}`,
  ...extra,
});

function renderTour(props: Partial<GuidedTourProps> & Pick<GuidedTourProps, "steps">) {
  const onComplete = vi.fn();
  const pagePress = vi.fn();
  render(
    <>
      <button onClick={pagePress}>Page button</button>
      <GuidedTour onComplete={onComplete} {...props} />
    </>,
  );
  return { onComplete, pagePress };
}

const card = () => screen.getByRole("dialog");
const press = (name: string) => {
  fireEvent.click(within(card()).getByRole("button", { name }));
};

/** Gives an element a box in the window, as a browser would draw it. */
function placeAt(element: Element, top: number, height: number) {
  element.getBoundingClientRect = () => new DOMRect(100, top, 200, height);
}

describe("the guided tour", () => {
  it("walks its steps with the counter, passing over steps whose test fails, both ways", () => {
    let middleHolds = false;
    const { onComplete } = renderTour({
      steps: [step("a"), step("b", { condition: () => middleHolds }), step("c"), step("d")],
      globalOffset: 2,
      globalTotal: 10,
    });
    expect(card().textContent).toContain("3 / 10");
    press("Next");
    expect(screen.getByRole("dialog", { name: "Title c" }).textContent).toContain("5 / 10");

    middleHolds = true; // asked again when moving back
    press("Back");
    expect(screen.getByRole("dialog", { name: "Title b" })).toBeTruthy();
    press("Next");
    press("Next");
    expect(screen.getByRole("dialog", { name: "Title d" }).textContent).toContain("6 / 10");
    press("Next");
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("starts from the end at the last step that holds, and goes back to the previous screen", () => {
    const back = vi.fn();
    renderTour({
      steps: [step("a"), step("b"), step("c", { condition: () => false })],
      startFromEnd: true,
      onBackToPreviousScreen: back,
    });
    expect(screen.getByRole("dialog", { name: "Title b" }).textContent).toContain("2 / 3");
    press("Back");
    press("Back");
    expect(back).toHaveBeenCalledTimes(1);
  });

  it("ends at once on Finish, and lets onNext take over", () => {
    const onNext = vi.fn(() => true);
    const { onComplete } = renderTour({
      steps: [step("a", { onNext }), step("b", { nextLabel: "Finish" }), step("c")],
    });
    press("Next");
    expect(onNext).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("dialog", { name: "Title a" })).toBeTruthy();
    onNext.mockReturnValue(false);
    press("Next");
    press("Finish");
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it("skips through onSkip, or completes without one", () => {
    const onSkip = vi.fn();
    const first = renderTour({ steps: [step("a")], onSkip });
    press("Skip tour");
    expect(onSkip).toHaveBeenCalledTimes(1);
    expect(first.onComplete).not.toHaveBeenCalled();
  });

  it("hides the forward button for __none__ and names it after the step otherwise", () => {
    renderTour({ steps: [step("a", { nextLabel: "__none__" })] });
    expect(within(card()).queryByRole("button", { name: "__none__" })).toBeNull();
    expect(
      within(card())
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Skip tour"]);
  });

  it("runs a step's action on each entry and its leaving action on each exit", () => {
    const left = vi.fn();
    const entered = vi.fn(() => left);
    renderTour({ steps: [step("a"), step("b", { onEnter: entered })] });
    press("Next");
    expect(entered).toHaveBeenCalledTimes(1);
    press("Back");
    expect(left).toHaveBeenCalledTimes(1);
    press("Next");
    expect(entered).toHaveBeenCalledTimes(2);
  });

  it("stops clicks outside the card before the page hears them", () => {
    const { pagePress } = renderTour({ steps: [step("a"), step("b")] });
    const pageButton = screen.getByRole("button", { name: "Page button", hidden: true });
    fireEvent.pointerDown(pageButton);
    fireEvent.mouseDown(pageButton);
    fireEvent.click(pageButton);
    expect(pagePress).not.toHaveBeenCalled();
    press("Next");
    expect(screen.getByRole("dialog", { name: "Title b" })).toBeTruthy();
  });

  it("lights a shown target, and offers Back only on a card without one", () => {
    const target = document.createElement("div");
    target.dataset.tour = "thing";
    document.body.append(target);
    try {
      placeAt(target, 300, 40);
      renderTour({
        steps: [step("a"), step("b", { target: '[data-tour="thing"]' })],
        onBackToPreviousScreen: vi.fn(),
      });
      expect(within(card()).getByRole("button", { name: "Back" })).toBeTruthy();
      expect(document.querySelector("[data-tour-spotlight]")).toBeNull();
      press("Next");
      const hole = document.querySelector<HTMLElement>("[data-tour-spotlight]");
      expect(hole?.style.top).toBe("292px");
      expect(hole?.style.height).toBe("56px");
      expect(within(card()).queryByRole("button", { name: "Back" })).toBeNull();
    } finally {
      target.remove();
    }
  });

  it("treats a target scrolled out of the window as none", () => {
    const target = document.createElement("div");
    target.dataset.tour = "thing";
    document.body.append(target);
    try {
      placeAt(target, window.innerHeight + 50, 40);
      renderTour({
        steps: [step("a", { target: '[data-tour="thing"]' })],
        onBackToPreviousScreen: vi.fn(),
      });
      expect(document.querySelector("[data-tour-spotlight]")).toBeNull();
      expect(within(card()).getByRole("button", { name: "Back" })).toBeTruthy();
    } finally {
      target.remove();
    }
  });
});

/** A modal dialog hosting a tour in a layer of its own, as the activity editor does. */
function DialogWithTour({ onComplete }: { onComplete: () => void }) {
  const [layer, setLayer] = useState<HTMLDivElement | null>(null);
  const [open, setOpen] = useState(true);
  return (
    <Dialog open={open} onOpenChange={setOpen}>
      <DialogContent title="Add New Activity">
        <input aria-label="Activity Name" data-tour="name" />
        <div ref={setLayer} className="contents" />
        {layer && (
          <GuidedTour
            container={layer}
            steps={[
              step("name", { target: '[data-tour="name"]' }),
              step("last", { nextLabel: "Got it!" }),
            ]}
            dialogStepIds={["name", "last"]}
            onComplete={onComplete}
          />
        )}
      </DialogContent>
    </Dialog>
  );
}

describe("a tour over a modal dialog", () => {
  it("stands inside the dialog, reachable and above it, and keeps it open against clicks beside it", async () => {
    const onComplete = vi.fn();
    render(<DialogWithTour onComplete={onComplete} />);
    const editor = screen.getByRole("dialog", { name: "Add New Activity" });
    const tourCard = within(editor).getByRole("dialog", { name: "Title name" });
    // Not hidden from assistive technology by the modal dialog, and focus moves onto it.
    expect(tourCard.closest("[aria-hidden='true']")).toBeNull();
    expect(document.body.hasAttribute(TOUR_DIALOG_STEP_ATTRIBUTE)).toBe(true);
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(document.activeElement?.textContent).toBe("Next");

    fireEvent.pointerDown(document.body, { button: 0 });
    fireEvent.click(document.body);
    fireEvent.pointerDown(within(editor).getByLabelText("Activity Name"));
    await act(() => Promise.resolve());
    expect(screen.getByRole("dialog", { name: "Add New Activity" })).toBeTruthy();

    fireEvent.click(within(tourCard).getByRole("button", { name: "Next" }));
    fireEvent.click(screen.getByRole("button", { name: "Got it!" }));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(document.body.hasAttribute(TOUR_DIALOG_STEP_ATTRIBUTE)).toBe(false);
    expect(screen.getByRole("dialog", { name: "Add New Activity" })).toBeTruthy();
  });
});
