import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogTrigger,
} from "./AlertDialog";
import { Button } from "./Button";
import { Checkbox } from "./Checkbox";
import { ColorSwatches } from "./ColorSwatches";
import { Dialog, DialogContent, DialogTrigger } from "./Dialog";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "./DropdownMenu";
import { Slider } from "./Slider";
import { Switch } from "./Switch";
import { TOUR_DIALOG_STEP_ATTRIBUTE } from "./tourDialogStep";

function EditorDialog() {
  return (
    <Dialog>
      <DialogTrigger asChild>
        <Button>Open</Button>
      </DialogTrigger>
      <DialogContent title="Edit Area" description="Update area settings">
        <input aria-label="Area Name" />
      </DialogContent>
    </Dialog>
  );
}

/**
 * A mouse press and click beside the open layer. Radix starts listening one task after opening
 * and decides on the click that follows the press.
 */
async function pressOutside() {
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  fireEvent.pointerDown(document.body, { button: 0 });
  fireEvent.click(document.body);
  await act(() => Promise.resolve());
}

describe("the screen kit", () => {
  it("names a dialog by its title and description; Escape and a click beside it close it", async () => {
    render(<EditorDialog />);
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    const dialog = screen.getByRole("dialog", { name: "Edit Area" });
    expect(
      document.getElementById(dialog.getAttribute("aria-describedby") ?? "")?.textContent,
    ).toBe("Update area settings");

    fireEvent.keyDown(dialog, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    await pressOutside();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("keeps a dialog open against a click beside it while a tour step explains it", async () => {
    render(<EditorDialog />);
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    document.body.setAttribute(TOUR_DIALOG_STEP_ATTRIBUTE, "");
    try {
      await pressOutside();
      expect(screen.getByRole("dialog", { name: "Edit Area" })).toBeTruthy();
    } finally {
      document.body.removeAttribute(TOUR_DIALOG_STEP_ATTRIBUTE);
    }
  });

  it("asks in an alert box that a click beside it does not dismiss", async () => {
    render(
      <AlertDialog>
        <AlertDialogTrigger asChild>
          <Button variant="danger">Delete</Button>
        </AlertDialogTrigger>
        <AlertDialogContent
          title="Delete Area"
          subtitle="This action cannot be undone"
          description="Are you sure?"
        >
          <AlertDialogCancel asChild>
            <Button variant="outline">Cancel</Button>
          </AlertDialogCancel>
        </AlertDialogContent>
      </AlertDialog>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await pressOutside();
    expect(screen.getByRole("alertdialog", { name: "Delete Area" }).textContent).toContain(
      "This action cannot be undone",
    );
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("opens a menu from the keyboard and runs the chosen item", () => {
    const onEdit = vi.fn();
    render(
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button aria-label="Actions">⋮</Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent>
          <DropdownMenuItem onSelect={onEdit}>Edit</DropdownMenuItem>
          <DropdownMenuItem destructive>Delete</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>,
    );
    fireEvent.keyDown(screen.getByRole("button", { name: "Actions" }), { key: "Enter" });
    expect(screen.getAllByRole("menuitem").map((item) => item.textContent)).toEqual([
      "Edit",
      "Delete",
    ]);
    fireEvent.click(screen.getByRole("menuitem", { name: "Edit" }));
    expect(onEdit).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("moves a named slider thumb by its step with the keys, within its bounds", () => {
    function Split() {
      const [minutes, setMinutes] = useState(2);
      return (
        <Slider label="Split point" value={minutes} onValueChange={setMinutes} min={1} max={3} />
      );
    }
    render(<Split />);
    const thumb = screen.getByRole("slider", { name: "Split point" });
    fireEvent.keyDown(thumb, { key: "ArrowRight" });
    expect(thumb.getAttribute("aria-valuenow")).toBe("3");
    fireEvent.keyDown(thumb, { key: "ArrowRight" });
    expect(thumb.getAttribute("aria-valuenow")).toBe("3");
    fireEvent.keyDown(thumb, { key: "Home" });
    expect(thumb.getAttribute("aria-valuenow")).toBe("1");
  });

  it("gives switches and check boxes their names and states", () => {
    const onGoal = vi.fn();
    render(
      <>
        <Switch aria-label="Time Goal" onCheckedChange={onGoal} />
        <label htmlFor="monday">Monday</label>
        <Checkbox id="monday" defaultChecked />
      </>,
    );
    fireEvent.click(screen.getByRole("switch", { name: "Time Goal" }));
    expect(onGoal).toHaveBeenCalledWith(true);
    expect(screen.getByRole("checkbox", { name: "Monday" }).getAttribute("aria-checked")).toBe(
      "true",
    );
  });

  it("offers colour swatches as one Tab stop that the arrow keys move through", () => {
    const colors = ["#000001", "#000002", "#000003", "#000004", "#000005"];
    function Swatches() {
      const [color, setColor] = useState<string | null>("#000002");
      return (
        <ColorSwatches
          label="Color"
          colors={colors}
          value={color}
          onChange={setColor}
          columns={2}
        />
      );
    }
    render(<Swatches />);
    const swatches = () => screen.getAllByRole("radio");
    const chosen = () =>
      swatches().find((swatch) => swatch.getAttribute("aria-checked") === "true");
    expect(screen.getByRole("radiogroup", { name: "Color" })).toBeTruthy();
    expect(swatches().map((swatch) => swatch.tabIndex)).toEqual([-1, 0, -1, -1, -1]);

    const press = (key: string) => {
      fireEvent.keyDown(document.activeElement ?? document.body, { key });
      return [chosen()?.getAttribute("title"), document.activeElement?.getAttribute("title")];
    };
    screen.getByRole("radio", { name: "Select color #000002" }).focus();
    expect(press("ArrowDown")).toEqual(["#000004", "#000004"]);
    expect(press("ArrowRight")).toEqual(["#000005", "#000005"]);
    expect(press("ArrowRight")).toEqual(["#000005", "#000005"]);
    expect(press("Home")).toEqual(["#000001", "#000001"]);
    expect(press("ArrowUp")).toEqual(["#000001", "#000001"]);
    expect(press("End")).toEqual(["#000005", "#000005"]);
  });
});
