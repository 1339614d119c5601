import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../core/api/apiClient";
import type { TilePosition } from "../../core/records";
import { TokenStorage } from "../../core/storage/tokenStorage";
import { useDataStore } from "../../core/store/dataStore";
import { activity } from "../../testing/records";
import { TileGrid } from "./TileGrid";

const activities = [
  activity({ id: 1, name: "Alpha" }),
  activity({ id: 2, name: "Beta" }),
  activity({ id: 3, name: "Gamma" }),
  activity({ id: 4, name: "Folder", trackable: false }),
];

function showGrid(onPress = vi.fn()) {
  const view = render(
    <MemoryRouter>
      <TileGrid
        activities={activities}
        runningActivityId={null}
        runningStart={null}
        today="2024-03-05"
        fullscreen={false}
        onPress={onPress}
      />
    </MemoryRouter>,
  );
  return { ...view, onPress };
}

const at = (activityId: number, col: number, row: number): TilePosition => ({
  activityId,
  col,
  row,
});

beforeEach(() => {
  TokenStorage.setTokens("access", "refresh");
  useDataStore.getState().clearCache();
});

describe("the tile grid", () => {
  it("places what lacks a position after the last tile and saves that once per visit", async () => {
    vi.spyOn(apiClient, "getTilePositions").mockResolvedValue([at(2, 4, 0), at(99, 0, 0)]);
    const save = vi
      .spyOn(apiClient, "saveTilePositions")
      .mockImplementation((positions) => Promise.resolve(positions));

    const first = showGrid();
    await screen.findByRole("button", { name: "Alpha" });
    await waitFor(() => {
      expect(save).toHaveBeenCalledOnce();
    });
    // Saved: Beta where it was, Alpha and Gamma after it; the deleted activity's place dropped.
    expect(save).toHaveBeenCalledWith([at(1, 5, 0), at(2, 4, 0), at(3, 6, 0)]);
    first.unmount();

    // The next visit finds every tile placed, and saves nothing.
    showGrid();
    await screen.findByRole("button", { name: "Alpha" });
    expect(save).toHaveBeenCalledOnce();
  });

  it("moves a tile with Alt and an arrow key, saves the layout, says where, and starts nothing", async () => {
    vi.spyOn(apiClient, "getTilePositions").mockResolvedValue([
      at(1, 0, 0),
      at(2, 1, 0),
      at(3, 2, 0),
    ]);
    const save = vi
      .spyOn(apiClient, "saveTilePositions")
      .mockImplementation((positions) => Promise.resolve(positions));
    const { onPress } = showGrid();
    const alpha = await screen.findByRole("button", { name: "Alpha" });

    act(() => {
      fireEvent.keyDown(alpha, { key: "ArrowRight", altKey: true });
    });
    // Onto Beta's cell: the two swap.
    expect(save).toHaveBeenCalledWith([at(1, 1, 0), at(2, 0, 0), at(3, 2, 0)]);
    expect(await screen.findByText("Alpha moved to row 1, column 2.")).toBeTruthy();

    fireEvent.keyDown(alpha, { key: "ArrowLeft" });
    expect(save).toHaveBeenCalledOnce();
    expect(onPress).not.toHaveBeenCalled();
  });

  it("presses a tile on a click, and shows only trackable activities", async () => {
    vi.spyOn(apiClient, "getTilePositions").mockResolvedValue([]);
    vi.spyOn(apiClient, "saveTilePositions").mockImplementation((positions) =>
      Promise.resolve(positions),
    );
    const { onPress } = showGrid();
    fireEvent.click(await screen.findByRole("button", { name: "Gamma" }));
    expect(onPress).toHaveBeenCalledWith(3);
    expect(screen.queryByRole("button", { name: "Folder" })).toBeNull();
  });

  it("stays on Loading... while the positions cannot be read", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "getTilePositions").mockRejectedValue(new TypeError("offline"));
    showGrid();
    await waitFor(() => {
      expect(console.error).toHaveBeenCalled();
    });
    expect(screen.getByRole("status").textContent).toBe("Loading...");
    expect(screen.queryByRole("button", { name: "Alpha" })).toBeNull();
  });
});
