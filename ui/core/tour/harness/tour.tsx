// A development page that shows the guided tour alone, over a page or over a modal dialog:
// /core/tour/harness/tour.html?over=page|dialog&theme=light|dark on the dev server.
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import "../../../app/index.css";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { Dialog, DialogContent, DialogFooter } from "../../ui/Dialog";
import { tourAnchor, tourSelector } from "../../ui/tourAnchors";
import { GuidedTour } from "../GuidedTour";

const params = new URLSearchParams(location.search);
document.documentElement.classList.toggle("dark", params.get("theme") === "dark");

const PAGE_STEPS = [
  {
    id: "intro",
    title: "What are Activities?",
    body: "Activities are the things you track time on.",
  },
  {
    id: "card",
    target: tourSelector("area-card"),
    title: "Area Card",
    body: "Each area has a color and a name.",
  },
  {
    id: "button",
    target: tourSelector("add-area-button"),
    title: "Add More Areas",
    body: "Click here anytime to add a new life area.",
    nextLabel: "Continue to Activities",
  },
];

const DIALOG_STEPS = [
  {
    id: "name",
    target: tourSelector("icon-name-section"),
    title: "Icon & Name",
    body: "Choose an emoji icon and give your activity a descriptive name.",
  },
  {
    id: "goal",
    target: tourSelector("goal-duration"),
    title: "Target Duration",
    body: "Set how many hours and minutes you want to aim for.",
    nextLabel: "Got it!",
  },
];

function Page() {
  return (
    <main className="mx-auto flex max-w-4xl flex-col gap-4 p-6">
      <div className="flex justify-end">
        <Button {...tourAnchor("add-area-button")}>Add New Area</Button>
      </div>
      <div className="grid grid-cols-3 gap-4">
        {["Work", "Health", "Leisure"].map((name) => (
          <Card key={name} className="p-4" {...(name === "Work" && tourAnchor("area-card"))}>
            {name}
          </Card>
        ))}
      </div>
    </main>
  );
}

function OverDialog() {
  const [layer, setLayer] = useState<HTMLDivElement | null>(null);
  return (
    <Dialog open>
      <DialogContent width="xl" title="Add New Activity" description="Create a new activity">
        <div className="flex flex-col gap-2" {...tourAnchor("icon-name-section")}>
          <label htmlFor="name">Activity Name</label>
          <input id="name" className="rounded-md border border-field-line px-3 py-2" />
        </div>
        <div className="h-[900px] rounded-md border border-dashed border-line p-4">Filler</div>
        <div {...tourAnchor("goal-duration")} className="rounded-md border border-line p-4">
          1h 0m
        </div>
        <DialogFooter>
          <Button variant="outline">Cancel</Button>
          <Button>Add Activity</Button>
        </DialogFooter>
        <div ref={setLayer} className="contents" />
        {layer && (
          <GuidedTour
            container={layer}
            steps={DIALOG_STEPS}
            dialogStepIds={["name", "goal"]}
            onComplete={() => undefined}
          />
        )}
      </DialogContent>
    </Dialog>
  );
}

function Harness() {
  const overDialog = params.get("over") === "dialog";
  return (
    <>
      <Page />
      {overDialog ? (
        <OverDialog />
      ) : (
        <GuidedTour
          steps={PAGE_STEPS}
          globalOffset={2}
          globalTotal={10}
          onComplete={() => undefined}
        />
      )}
    </>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Harness />
    </StrictMode>,
  );
}
