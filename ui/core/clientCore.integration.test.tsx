import { act } from "@testing-library/react";
import { createHmac } from "node:crypto";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import {
  SERVER_BIN,
  serverAvailable,
  serverRequired,
  startServer,
  type RunningServer,
} from "../testing/backendServer";
import { renderSession } from "../testing/renderSession";
import { apiClient } from "./api/apiClient";
import { TokenStorage } from "./storage/tokenStorage";
import { useDataStore } from "./store/dataStore";
import { initialDataState } from "./store/dataStoreState";

vi.mock("./pageLocation");

const runSuite = serverAvailable || serverRequired;
if (!runSuite) {
  console.warn(
    `Skipping the backend suite: no hourloom-server at ${SERVER_BIN} (build it or set HOURLOOM_SERVER_BIN).`,
  );
}

const PASSWORD = "correct horse battery";
let server: RunningServer | undefined;
let accounts = 0;

function running(): RunningServer {
  if (!server) throw new Error("The backend has not started");
  return server;
}

async function signUp() {
  accounts += 1;
  const email = `user${accounts}@example.com`;
  const view = await renderSession();
  await act(async () => {
    await view.result.current.signup(email, PASSWORD, PASSWORD, "test-token", "Europe/Berlin");
  });
  return { ...view, email };
}

/** The same access token, signed as the server would, but expired half an hour ago. */
async function expiredCopyOf(token: string): Promise<string> {
  const [header = "", payload = ""] = token.split(".");
  const claims = JSON.parse(Buffer.from(payload, "base64url").toString("utf8")) as object;
  const now = Math.floor(Date.now() / 1000);
  const expired = Buffer.from(
    JSON.stringify({ ...claims, iat: now - 3600, exp: now - 1800 }),
  ).toString("base64url");
  const key = await running().secretKey();
  const signature = createHmac("sha256", key).update(`${header}.${expired}`).digest("base64url");
  return `${header}.${expired}.${signature}`;
}

function requestedPaths(spy: { mock: { calls: unknown[][] } }): string[] {
  return spy.mock.calls.map(([input]) => new URL(String(input)).pathname);
}

describe.skipIf(!runSuite)("the client core against the real backend", () => {
  beforeAll(async () => {
    const started = await startServer();
    server = started;
    // The web build talks to the origin that served it.
    (window as unknown as { happyDOM: { setURL(url: string): void } }).happyDOM.setURL(
      `${started.origin}/track`,
    );
  }, 30_000);

  afterAll(async () => {
    await server?.stop();
  });

  beforeEach(() => {
    useDataStore.getState().clearCache();
  });

  it("signs up, builds a catalogue through the store and reads it back", async () => {
    const { result, email } = await signUp();
    expect(result.current).toMatchObject({ isAuthenticated: true, user: { email } });
    expect(TokenStorage.getUser()?.timezone).toBe("Europe/Berlin");
    expect(TokenStorage.isTokenExpired(TokenStorage.getAccessToken() ?? "")).toBe(false);

    const store = useDataStore.getState;
    const work = await store().addArea({ name: "Work", color: "#3b82f6" });
    const health = await store().addArea({ name: "Health", color: null });
    const run = await store().addActivity({
      name: "Run",
      icon: null,
      icon_color: null,
      parent_id: null,
      trackable: true,
      assignments: [{ area_id: health.id, percentage: 100 }],
      goal: null,
    });
    await store().saveTilePositions([{ activityId: run.id, col: 2, row: 0 }]);
    const reordered = await store().reorderArea(health.id, 0);
    expect(reordered.areas.map((area) => area.id)).toEqual([health.id, work.id]);

    // Forget the local copies and read everything back from the backend.
    store().clearCache();
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    const [activities, areas, tiles] = await Promise.all([
      store().fetchActivities(),
      store().fetchAreas(),
      store().fetchTilePositions(),
    ]);

    expect(areas.map((area) => area.name)).toEqual(["Health", "Work"]);
    expect(activities).toMatchObject([
      {
        id: run.id,
        name: "Run",
        assignments: [{ area_id: health.id, percentage: 100 }],
        todayTrackedTime: { hours: 0, minutes: 0, seconds: 0 },
      },
    ]);
    expect(tiles).toEqual([{ activityId: run.id, col: 2, row: 0 }]);

    await store().fetchActivities();
    await store().fetchAreas();
    expect(requestedPaths(fetchSpy)).toEqual([
      "/api/activities/",
      "/api/areas/",
      "/api/tile-positions/",
    ]);
  });

  it("refreshes an expired access token without the caller noticing", async () => {
    await signUp();
    await apiClient.createArea({ name: "Work", color: null });
    const refreshBefore = TokenStorage.getRefreshToken() ?? "";
    const expired = await expiredCopyOf(TokenStorage.getAccessToken() ?? "");
    TokenStorage.setTokens(expired, refreshBefore);
    const fetchSpy = vi.spyOn(globalThis, "fetch");

    const areas = await useDataStore.getState().fetchAreas();

    expect(areas.map((area) => area.name)).toEqual(["Work"]);
    expect(requestedPaths(fetchSpy)).toEqual(["/api/areas/", "/api/token/refresh/", "/api/areas/"]);
    expect(TokenStorage.getAccessToken()).not.toBe(expired);
    // The backend rotates the refresh token on every use.
    expect(TokenStorage.getRefreshToken()).not.toBe(refreshBefore);
    expect(apiClient.isSessionExpired).toBe(false);
  });

  it("restores a stored session whose access token has expired by refreshing it at start", async () => {
    const { unmount, email } = await signUp();
    unmount();
    TokenStorage.setTokens(
      await expiredCopyOf(TokenStorage.getAccessToken() ?? ""),
      TokenStorage.getRefreshToken() ?? "",
    );

    const { result } = await renderSession();

    expect(result.current).toMatchObject({ isAuthenticated: true, user: { email } });
    expect(TokenStorage.isTokenExpired(result.current.tokens?.access ?? "")).toBe(false);
  });

  it("signs out: store and tokens are emptied and the old refresh token is dead", async () => {
    const { result } = await signUp();
    await useDataStore.getState().fetchAreas();
    const oldRefresh = TokenStorage.getRefreshToken();

    await act(() => result.current.logout());

    expect(result.current.isAuthenticated).toBe(false);
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getRefreshToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
    const { areas, areasFetchedAt, lastSyncAt } = useDataStore.getState();
    expect({ areas, areasFetchedAt, lastSyncAt }).toEqual({
      areas: initialDataState().areas,
      areasFetchedAt: null,
      lastSyncAt: 0,
    });
    const reuse = await fetch(`${running().origin}/api/token/refresh/`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ refresh: oldRefresh }),
    });
    expect(reuse.status).toBe(401);
  });

  it("a wrong password shows the backend's own text", async () => {
    const { email, result: first } = await signUp();
    await act(() => first.current.logout());

    await act(async () => {
      await expect(first.current.login(email, "wrong password")).rejects.toThrow(
        "Invalid email or password.",
      );
    });
    expect(first.current.error).toBe("Invalid email or password.");
    expect(first.current.isAuthenticated).toBe(false);
  });
});
