import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useEffect, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { Dialog, DialogContent } from "../../ui/Dialog";
import { tourAnchor } from "../../ui/tourAnchors";
import { TOUR_DIALOG_STEP_ATTRIBUTE } from "../../ui/tourDialogStep";
import { ActivityFormTour } from "./ActivityFormTour";
import { FILL_SAMPLE_EVENT, SAMPLE_ICON, type SampleFill } from "./activityFormSteps";

/**
 * An editor as the activities screen has it: the tour in a layer of the dialog, and the fills
 * heard in an effect of the editor itself, which runs after the tour's own.
 */
function Editor({
  usesAreas,
  onFinish,
  heard,
}: {
  usesAreas: boolean;
  onFinish: () => void;
  heard: SampleFill[];
}) {
  const [layer, setLayer] = useState<HTMLDivElement | null>(null);
  useEffect(() => {
    const listener = (event: Event) => {
      if (event instanceof CustomEvent) heard.push(event.detail as SampleFill);
    };
    window.addEventListener(FILL_SAMPLE_EVENT, listener);
    return () => {
      window.removeEventListener(FILL_SAMPLE_EVENT, listener);
    };
  }, [heard]);
  return (
    <Dialog open>
      <DialogContent title="Add New Activity">
        <div {...tourAnchor("icon-name-section")}>Icon</div>
        <div {...tourAnchor("parent-activity-section")}>Parent</div>
        <div {...tourAnchor("area-assignments-section")}>Areas</div>
        <div {...tourAnchor("time-goal-section")}>Goal</div>
        <div ref={setLayer} className="contents" />
        {layer && <ActivityFormTour container={layer} usesAreas={usesAreas} onFinish={onFinish} />}
      </DialogContent>
    </Dialog>
  );
}

const tick = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function shownCard() {
  const editor = screen.getByRole("dialog", { name: "Add New Activity" });
  const card = within(editor).getAllByRole("dialog").at(-1);
  if (!card) throw new Error("no tour card");
  return card;
}

async function walk(usesAreas: boolean) {
  const heard: SampleFill[] = [];
  const onFinish = vi.fn();
  render(<Editor usesAreas={usesAreas} onFinish={onFinish} heard={heard} />);
  const seen: { title: string; counter: string; fills: SampleFill[] }[] = [];
  for (;;) {
    await tick();
    const card = shownCard();
    const title = card.querySelector("h2")?.textContent ?? "";
    expect(document.body.hasAttribute(TOUR_DIALOG_STEP_ATTRIBUTE)).toBe(true);
    seen.push({
      title,
      counter: /\d+ \/ \d+/.exec(card.textContent)?.[0] ?? "",
      fills: heard.splice(0),
    });
    const forward = within(card).getAllByRole("button").at(-1);
    if (!forward) throw new Error("no forward button");
    const last = forward.textContent === "Got it!";
    fireEvent.click(forward);
    if (last) break;
  }
  return { seen, onFinish };
}

describe("the activity-form tour", () => {
  it("walks nine steps over the editor, filling in the example as it goes", async () => {
    const { seen, onFinish } = await walk(true);
    expect(seen).toEqual([
      {
        title: "Icon & Name",
        counter: "1 / 9",
        fills: [{ field: "icon-name", icon: SAMPLE_ICON, name: "Play Tennis" }],
      },
      { title: "Parent Activity", counter: "2 / 9", fills: [{ field: "parent" }] },
      { title: "Area Assignments", counter: "3 / 9", fills: [{ field: "assignments" }] },
      { title: "Time Goals", counter: "4 / 9", fills: [{ field: "goal" }] },
      {
        title: "Minimum Goal",
        counter: "5 / 9",
        fills: [{ field: "goal-type", goalType: "minimum" }],
      },
      {
        title: "Maximum Goal",
        counter: "6 / 9",
        fills: [{ field: "goal-type", goalType: "maximum" }],
      },
      { title: "Exact Goal", counter: "7 / 9", fills: [{ field: "goal-type", goalType: "exact" }] },
      {
        title: "Period Strategy",
        counter: "8 / 9",
        fills: [{ field: "goal-type", goalType: "minimum" }],
      },
      { title: "Target Duration", counter: "9 / 9", fills: [] },
    ]);
    expect(onFinish).toHaveBeenCalledTimes(1);
    expect(document.body.hasAttribute(TOUR_DIALOG_STEP_ATTRIBUTE)).toBe(false);
  });

  it("explains the trackable switch instead of the areas when areas are not in use", async () => {
    const { seen } = await walk(false);
    expect(seen[2]).toEqual({ title: "Trackable Activity", counter: "3 / 9", fills: [] });
    expect(seen).toHaveLength(9);
  });

  it("counts skipping as seeing it", async () => {
    const onFinish = vi.fn();
    render(<Editor usesAreas onFinish={onFinish} heard={[]} />);
    await tick();
    fireEvent.click(within(shownCard()).getByRole("button", { name: "Skip tour" }));
    expect(onFinish).toHaveBeenCalledTimes(1);
  });
});
