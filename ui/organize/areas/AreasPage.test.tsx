import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";
import { ToastProvider } from "../../core/frame/toast/ToastProvider";
import { TokenStorage } from "../../core/storage/tokenStorage";
import type { Area } from "../../core/records";
import { useDataStore } from "../../core/store/dataStore";
import { area } from "../../testing/records";
import { AreasPage } from "./AreasPage";

const WORK = area({ id: 1, name: "Work", color: "#ef4444" });
const SLEEP = area({ id: 2, name: "Sleep" });

async function showAreas(areas: Area[]) {
  vi.spyOn(apiClient, "listAreas").mockResolvedValue(areas);
  render(
    <ToastProvider>
      <AreasPage />
    </ToastProvider>,
  );
  await waitFor(() => {
    expect(screen.queryByText("Loading areas...")).toBeNull();
  });
}

const dialog = () => screen.getByRole("dialog");
const nameField = () => within(dialog()).getByLabelText("Area Name");
// A press by keyboard: the control holds the focus when it is activated.
const pressFocused = (control: HTMLElement) => {
  control.focus();
  fireEvent.click(control);
};
const toasts = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);

beforeEach(() => {
  TokenStorage.setTokens("access", "refresh");
  useDataStore.getState().clearCache();
});

describe("the areas screen", () => {
  it("starts empty, refuses a name of spaces without asking, then adds the area as typed", async () => {
    await showAreas([]);
    const create = vi
      .spyOn(apiClient, "createArea")
      .mockResolvedValue({ id: 7, name: "Sleep", color: "#ef4444" });
    expect(screen.getByText("No Life Areas Created Yet")).toBeTruthy();

    pressFocused(screen.getByRole("button", { name: "Add Your First Area" }));
    expect(screen.getByRole("dialog", { name: "Add New Area" })).toBeTruthy();
    fireEvent.change(nameField(), { target: { value: "   " } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Add Area" }));
    expect(within(dialog()).getByText("Name is required")).toBeTruthy();
    expect(nameField().getAttribute("aria-invalid")).toBe("true");
    expect(create).not.toHaveBeenCalled();

    fireEvent.change(nameField(), { target: { value: " Sleep" } });
    expect(within(dialog()).queryByText("Name is required")).toBeNull();
    fireEvent.click(within(dialog()).getByRole("radio", { name: "Select color #ef4444" }));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Add Area" }));

    await waitFor(() => {
      expect(screen.queryByRole("dialog")).toBeNull();
    });
    expect(create).toHaveBeenCalledWith({ name: " Sleep", color: "#ef4444" });
    expect(toasts()).toEqual(["Area created"]);
    expect(screen.getByRole("button", { name: "Edit Sleep" })).toBeTruthy();
    // The empty state that opened the dialog is gone: the focus goes to the add button.
    await waitFor(() => {
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add New Area" }));
    });
  });

  it("shows the backend's name message under the field and stays open, without a notice", async () => {
    await showAreas([WORK]);
    vi.spyOn(apiClient, "createArea").mockRejectedValue(
      new ApiRequestError("An area with this name already exists.", 400, {
        name: ["An area with this name already exists."],
      }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Add New Area" }));
    fireEvent.change(nameField(), { target: { value: "Work" } });
    fireEvent.submit(nameField());
    await within(dialog()).findByText("An area with this name already exists.");
    expect(toasts()).toEqual([]);
  });

  it("edits an area without colour on the first palette colour, and forgets the form on Escape", async () => {
    await showAreas([WORK, SLEEP]);
    const update = vi.spyOn(apiClient, "updateArea").mockResolvedValue({ ...SLEEP, name: "Rest" });

    fireEvent.click(screen.getByRole("button", { name: "Edit Sleep" }));
    expect(screen.getByRole("dialog", { name: "Edit Area" })).toBeTruthy();
    expect(nameField()).toHaveProperty("value", "Sleep");
    const chosen = within(dialog())
      .getAllByRole("radio")
      .filter((swatch) => swatch.getAttribute("aria-checked") === "true");
    expect(chosen.map((swatch) => swatch.getAttribute("title"))).toEqual(["#3b82f6"]);

    fireEvent.change(nameField(), { target: { value: "Nap" } });
    fireEvent.keyDown(dialog(), { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Edit Sleep" }));
    expect(nameField()).toHaveProperty("value", "Sleep");

    fireEvent.change(nameField(), { target: { value: "Rest" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Update Area" }));
    await screen.findByRole("button", { name: "Edit Rest" });
    expect(update).toHaveBeenCalledWith(2, { name: "Rest", color: "#3b82f6" });
  });

  it("asks before deleting, and turns a refusal into a notice with only Close", async () => {
    await showAreas([WORK, SLEEP]);
    const remove = vi.spyOn(apiClient, "deleteArea").mockRejectedValue(
      new ApiRequestError("This area is used by 2 activities.", 409, {
        detail: "This area is used by 2 activities.",
      }),
    );

    pressFocused(screen.getByRole("button", { name: "Delete Work" }));
    const box = screen.getByRole("alertdialog", { name: "Delete Area" });
    expect(box.textContent).toContain(
      'Are you sure you want to delete "Work"? All associated data will be permanently removed.',
    );
    fireEvent.click(within(box).getByRole("button", { name: "Delete Area" }));

    const refusal = await screen.findByRole("alertdialog", { name: "Cannot Delete Area" });
    expect(remove.mock.calls).toEqual([[1]]);
    expect(refusal.textContent).toContain("This area is in use");
    expect(refusal.textContent).toContain("This area is used by 2 activities.");
    expect(
      within(refusal)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Close"]);
    expect(toasts()).toEqual([]);
    fireEvent.click(within(refusal).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.getByRole("button", { name: "Edit Work" })).toBeTruthy();
    await waitFor(() => {
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Delete Work" }));
    });
  });

  it("deletes an unused area after the question", async () => {
    await showAreas([WORK, SLEEP]);
    vi.spyOn(apiClient, "deleteArea").mockResolvedValue(undefined);
    pressFocused(screen.getByRole("button", { name: "Delete Sleep" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete Area" }));
    await waitFor(() => {
      expect(screen.queryByRole("alertdialog")).toBeNull();
    });
    expect(screen.queryByRole("button", { name: "Edit Sleep" })).toBeNull();
    expect(toasts()).toEqual(["Area deleted"]);
    await waitFor(() => {
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add New Area" }));
    });
  });
});
