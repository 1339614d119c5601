import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";
import type { ActivityFields } from "../../core/records";
import { AuthContext, type AuthContextValue } from "../../core/session/authContext";
import { user } from "../../testing/users";
import { activity, area } from "../../testing/records";
import { ActivityEditorDialog, type FormTourSlot } from "./ActivityEditorDialog";
import { FILL_SAMPLE_EVENT } from "./tourSample";

const SPORT = activity({ id: 1, name: "Sport" });
const WORK_AREA = area({ id: 1, name: "Work", color: "#3b82f6" });
const HEALTH_AREA = area({ id: 2, name: "Health", color: "#10b981" });

type AddActivity = (payload: ActivityFields) => Promise<unknown>;

function showEditor({
  addActivity = vi.fn<AddActivity>().mockResolvedValue(undefined),
  onClose = vi.fn(),
  formTour,
  tourSeen = true,
}: {
  addActivity?: AddActivity;
  onClose?: () => void;
  formTour?: FormTourSlot;
  tourSeen?: boolean;
} = {}) {
  const updateUser = vi.fn();
  // Only the user and `updateUser` are read by the editor.
  const session = {
    user: user({ activity_form_tour_completed: tourSeen }),
    updateUser,
  } as unknown as AuthContextValue;
  render(
    <AuthContext value={session}>
      <ActivityEditorDialog
        target={{ mode: "add", parentId: null }}
        activities={[SPORT]}
        areas={[WORK_AREA, HEALTH_AREA]}
        usesAreas
        addActivity={addActivity}
        updateActivity={vi.fn<(id: number, payload: ActivityFields) => Promise<unknown>>()}
        onClose={onClose}
        {...(formTour && { formTour })}
      />
    </AuthContext>,
  );
  return { dialog: screen.getByRole("dialog"), updateUser };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the activity editor", () => {
  it("puts a refused save's messages on their fields and stays open", async () => {
    const addActivity = vi.fn<AddActivity>().mockRejectedValue(
      new ApiRequestError("Invalid", 400, {
        name: ["An activity with this name already exists."],
        non_field_errors: ["Only Trackable activities can be split between areas."],
      }),
    );
    const onClose = vi.fn();
    const { dialog } = showEditor({ addActivity, onClose });
    fireEvent.change(within(dialog).getByLabelText("Activity Name"), {
      target: { value: "Sport" },
    });
    fireEvent.click(within(dialog).getByRole("button", { name: "Add Activity" }));

    await within(dialog).findByText("An activity with this name already exists.");
    expect(
      within(dialog).getByText("Only Trackable activities can be split between areas."),
    ).toBeTruthy();
    expect(onClose).not.toHaveBeenCalled();
    expect(within(dialog).getByLabelText<HTMLInputElement>("Activity Name").value).toBe("Sport");
  });

  it("goes back from the icon picker to the form on Escape, keeping what was typed and where focus was", async () => {
    const onClose = vi.fn();
    const { dialog } = showEditor({ onClose });
    fireEvent.change(within(dialog).getByLabelText("Activity Name"), {
      target: { value: "Chess club" },
    });
    fireEvent.click(within(dialog).getByRole("button", { name: "Icon" }));
    // The picker's tables load on first use.
    const search = await screen.findByPlaceholderText(
      "Search icons and emojis...",
      {},
      { timeout: 10_000 },
    );

    fireEvent.keyDown(search, { key: "Escape" });
    await waitFor(() => {
      expect(screen.getByLabelText<HTMLInputElement>("Activity Name").value).toBe("Chess club");
    });
    expect(onClose).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Icon" }));
  });

  it("shows the form tour inside the dialog 400 ms after it opens, filling in its examples", async () => {
    vi.useFakeTimers();
    const marked = vi
      .spyOn(apiClient, "updateProfile")
      .mockResolvedValue(user({ activity_form_tour_completed: true }));
    let finish: (() => void) | undefined;
    const formTour: FormTourSlot = ({ container, onFinish }) => {
      finish = onFinish;
      return <p data-testid="tour">{container.closest("[role=dialog]") ? "inside" : "outside"}</p>;
    };
    const { dialog, updateUser } = showEditor({ formTour, tourSeen: false });

    act(() => {
      vi.advanceTimersByTime(399);
    });
    expect(screen.queryByTestId("tour")).toBeNull();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByTestId("tour").textContent).toBe("inside");

    act(() => {
      window.dispatchEvent(new CustomEvent(FILL_SAMPLE_EVENT, { detail: { field: "icon-name" } }));
    });
    expect(within(dialog).getByLabelText<HTMLInputElement>("Activity Name").value).toBe(
      "Play Tennis",
    );

    vi.useRealTimers();
    act(() => {
      finish?.();
    });
    expect(screen.queryByTestId("tour")).toBeNull();
    expect(marked).toHaveBeenCalledWith({ activity_form_tour_completed: true });
    await waitFor(() => {
      expect(updateUser).toHaveBeenCalled();
    });
  });
});
