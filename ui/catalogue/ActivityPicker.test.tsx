import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ActivityPicker, type ActivityPickerProps } from "./ActivityPicker.tsx";
import { activity } from "../testing/records";

const activities = [
  activity({ id: 1, name: "Reading", icon: "📚" }),
  activity({ id: 2, name: "éclair baking", icon: "icon:cake", icon_color: "#ef4444" }),
  activity({ id: 3, name: "Work", trackable: false }),
  activity({ id: 4, name: "apple picking" }),
];

function renderPicker(props: Partial<ActivityPickerProps> = {}) {
  const onChange = vi.fn();
  render(<ActivityPicker activities={activities} value={null} onChange={onChange} {...props} />);
  return onChange;
}

const open = () => {
  fireEvent.click(screen.getByRole("combobox"));
};
const optionNames = () => screen.getAllByRole("option").map((option) => option.textContent);

describe("ActivityPicker", () => {
  it("lists None and the options by name, and reports the one chosen", () => {
    const onChange = renderPicker({ excludeId: 1 });
    expect(screen.getByRole("combobox").textContent).toBe("Select activity...");
    open();
    expect(optionNames()).toEqual(["None", "apple picking", "éclair baking", "Work"]);
    fireEvent.click(screen.getByRole("option", { name: "éclair baking" }));
    expect(onChange).toHaveBeenCalledWith(2);
    expect(screen.queryByRole("option")).toBeNull();
  });

  it("chooses null through None", () => {
    const onChange = renderPicker({ value: 4 });
    expect(screen.getByRole("combobox").textContent).toBe("apple picking");
    open();
    fireEvent.click(screen.getByRole("option", { name: "None" }));
    expect(onChange).toHaveBeenCalledWith(null);
  });

  it("filters by name ignoring case and accents, and says when nothing matches", () => {
    renderPicker({
      trackableOnly: true,
      showNone: false,
      emptyText: "No trackable activities available",
    });
    open();
    expect(optionNames()).toEqual(["apple picking", "éclair baking", "Reading"]);
    const filter = screen.getByPlaceholderText("Search activities...");
    fireEvent.change(filter, { target: { value: "ECL" } });
    expect(optionNames()).toEqual(["éclair baking"]);
    fireEvent.change(filter, { target: { value: "work" } });
    expect(screen.queryAllByRole("option")).toEqual([]);
    screen.getByText("No trackable activities available");
  });

  it("shows None for an id it does not know", () => {
    renderPicker({ value: 99 });
    expect(screen.getByRole("combobox").textContent).toBe("None");
  });

  it("draws the chosen activity's picture and marks it in the list", () => {
    renderPicker({ value: 1, showIcons: true, excludeIds: [3] });
    expect(screen.getByRole("combobox").textContent).toBe("📚Reading");
    open();
    const chosen = screen.getByRole("option", { name: "📚 Reading" });
    expect(chosen.getAttribute("data-selected")).toBe("true");
    expect(chosen.querySelectorAll("svg:not(.invisible)").length).toBe(1);
    const other = screen.getByRole("option", { name: /apple picking/ });
    expect(other.querySelector("svg.invisible")).not.toBeNull();
  });
});
