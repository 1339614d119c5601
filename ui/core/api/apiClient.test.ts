import { describe, expect, it, vi } from "vitest";
import { installBridge } from "../../testing/fakeBridge";
import {
  TEST_API_BASE,
  installFakeFetch,
  jsonResponse,
  textResponse,
} from "../../testing/fakeFetch";
import { TokenStorage } from "../storage/tokenStorage";
import { ApiClient } from "./apiClient";

vi.mock("../pageLocation");

const client = () => new ApiClient({ baseURL: TEST_API_BASE });

type Call = (c: ApiClient) => Promise<unknown>;

const goal = { goalType: "minimum", periodType: "daily", targetMinutes: 30 } as const;
const activityFields = {
  name: "Run",
  icon: "icon:run",
  icon_color: "#ff0000",
  parent_id: null,
  trackable: true,
  assignments: [{ area_id: 2, percentage: 100 }],
  goal,
};

describe("endpoint operations send their method, path and body", () => {
  it.each<[string, Call, string, string, unknown]>([
    [
      "login",
      (c) => c.login({ email: "a@b.co", password: "pw" }),
      "POST",
      "auth/login/",
      { email: "a@b.co", password: "pw" },
    ],
    ["getProfile", (c) => c.getProfile(), "GET", "auth/profile/", undefined],
    [
      "updateProfile",
      (c) => c.updateProfile({ use_areas: false }),
      "PATCH",
      "auth/profile/",
      { use_areas: false },
    ],
    [
      "completeOnboarding",
      (c) => c.completeOnboarding(true),
      "POST",
      "auth/complete-onboarding/",
      { use_areas: true },
    ],
    ["verifyEmail", (c) => c.verifyEmail("t1"), "POST", "auth/verify-email/", { token: "t1" }],
    [
      "resendVerificationEmail",
      (c) => c.resendVerificationEmail("a@b.co"),
      "POST",
      "auth/resend-verification/",
      { email: "a@b.co" },
    ],
    [
      "forgotPassword",
      (c) => c.forgotPassword("a@b.co"),
      "POST",
      "auth/forgot-password/",
      { email: "a@b.co" },
    ],
    [
      "resetPassword",
      (c) => c.resetPassword("t", "n1", "n2"),
      "POST",
      "auth/reset-password/",
      { token: "t", new_password: "n1", new_password_confirm: "n2" },
    ],
    [
      "changePassword",
      (c) => c.changePassword("o", "n1", "n2"),
      "POST",
      "auth/change-password/",
      { current_password: "o", new_password: "n1", new_password_confirm: "n2" },
    ],
    [
      "setPassword",
      (c) => c.setPassword("n1", "n2"),
      "POST",
      "auth/change-password/",
      { new_password: "n1", new_password_confirm: "n2" },
    ],
    [
      "clearAllData",
      (c) => c.clearAllData(),
      "POST",
      "auth/clear-all-data/",
      { confirmation: "delete" },
    ],
    [
      "deleteAccount",
      (c) => c.deleteAccount(),
      "POST",
      "auth/delete-account/",
      { confirmation: "delete" },
    ],
    ["listAreas", (c) => c.listAreas(), "GET", "areas/", undefined],
    [
      "createArea",
      (c) => c.createArea({ name: "Work", color: null }),
      "POST",
      "areas/",
      { name: "Work", color: null },
    ],
    [
      "updateArea",
      (c) => c.updateArea(4, { name: "W", color: "#112233" }),
      "PATCH",
      "areas/4/",
      { name: "W", color: "#112233" },
    ],
    ["deleteArea", (c) => c.deleteArea(4), "DELETE", "areas/4/", undefined],
    ["deleteArea forced", (c) => c.deleteArea(4, true), "DELETE", "areas/4/?force=true", undefined],
    [
      "reorderArea",
      (c) => c.reorderArea(4, 0),
      "POST",
      "areas/reorder/",
      { area_id: 4, new_order: 0 },
    ],
    ["listActivities", (c) => c.listActivities(), "GET", "activities/", undefined],
    [
      "createActivity",
      (c) => c.createActivity(activityFields),
      "POST",
      "activities/",
      activityFields,
    ],
    [
      "updateActivity",
      (c) => c.updateActivity(9, { name: "Walk" }),
      "PATCH",
      "activities/9/",
      { name: "Walk" },
    ],
    ["deleteActivity", (c) => c.deleteActivity(9), "DELETE", "activities/9/", undefined],
    [
      "deleteActivity forced",
      (c) => c.deleteActivity(9, true),
      "DELETE",
      "activities/9/?force=true",
      undefined,
    ],
    [
      "reorderActivity",
      (c) => c.reorderActivity(9, null, 2),
      "POST",
      "activities/reorder/",
      { activity_id: 9, new_parent_id: null, new_order: 2 },
    ],
    [
      "getActivitiesByDate",
      (c) => c.getActivitiesByDate("2024-03-05"),
      "GET",
      "activities/by-date/?date=2024-03-05",
      undefined,
    ],
    [
      "getActivitiesByWeek without a week start",
      (c) => c.getActivitiesByWeek("2024-03-05"),
      "GET",
      "activities/by-week/?date=2024-03-05",
      undefined,
    ],
    [
      "getActivitiesByWeek starting on Sunday",
      (c) => c.getActivitiesByWeek("2024-03-05", 0),
      "GET",
      "activities/by-week/?date=2024-03-05&week_start_day=0",
      undefined,
    ],
    [
      "getActivitiesByMonth",
      (c) => c.getActivitiesByMonth("2024-03-05"),
      "GET",
      "activities/by-month/?date=2024-03-05",
      undefined,
    ],
    [
      "startTracking",
      (c) => c.startTracking(9),
      "POST",
      "time-tracking/start/",
      { activity_id: 9 },
    ],
    ["stopTracking", (c) => c.stopTracking(), "POST", "time-tracking/stop/", undefined],
    [
      "switchTracking",
      (c) => c.switchTracking(9),
      "POST",
      "time-tracking/switch/",
      { activity_id: 9 },
    ],
    [
      "getCurrentTracking",
      (c) => c.getCurrentTracking(),
      "GET",
      "time-tracking/current/",
      undefined,
    ],
    [
      "getTimeEntriesByDate",
      (c) => c.getTimeEntriesByDate("2024-03-05"),
      "GET",
      "time-tracking/entries/by-date/?date=2024-03-05",
      undefined,
    ],
    [
      "deleteTimeEntry",
      (c) => c.deleteTimeEntry(7),
      "DELETE",
      "time-tracking/entries/7/",
      undefined,
    ],
    [
      "adjustBoundary",
      (c) =>
        c.adjustBoundary({
          entry_id: 7,
          boundary: "end",
          new_time: "2024-03-05T10:00:00.000Z",
          selected_date: "2024-03-05",
        }),
      "POST",
      "time-tracking/adjust-boundary/",
      {
        entry_id: 7,
        boundary: "end",
        new_time: "2024-03-05T10:00:00.000Z",
        selected_date: "2024-03-05",
      },
    ],
    [
      "replaceActivity",
      (c) => c.replaceActivity({ entry_id: 7, new_activity_id: 2, selected_date: "2024-03-05" }),
      "POST",
      "time-tracking/replace-activity/",
      { entry_id: 7, new_activity_id: 2, selected_date: "2024-03-05" },
    ],
    [
      "splitEntry",
      (c) =>
        c.splitEntry({
          entry_id: 7,
          split_time: "2024-03-05T09:00:00.000Z",
          new_activity_id: 2,
          selected_date: "2024-03-05",
        }),
      "POST",
      "time-tracking/split-entry/",
      {
        entry_id: 7,
        split_time: "2024-03-05T09:00:00.000Z",
        new_activity_id: 2,
        selected_date: "2024-03-05",
      },
    ],
    [
      "createManualEntry",
      (c) =>
        c.createManualEntry({
          activity_id: 2,
          start_time: "2024-03-05T08:00:00.000Z",
          end_time: "2024-03-05T09:00:00.000Z",
        }),
      "POST",
      "time-tracking/create-entry/",
      {
        activity_id: 2,
        start_time: "2024-03-05T08:00:00.000Z",
        end_time: "2024-03-05T09:00:00.000Z",
      },
    ],
    [
      "getStatistics for a week",
      (c) =>
        c.getStatistics({
          groupBy: "activity",
          periodType: "week",
          date: "2024-03-05",
          weekStartDay: 1,
        }),
      "GET",
      "statistics/?group_by=activity&period_type=week&date=2024-03-05&week_start_day=1",
      undefined,
    ],
    [
      "getStatistics custom without an end",
      (c) =>
        c.getStatistics({
          groupBy: "area",
          periodType: "custom",
          startDate: "2024-03-01",
          date: "2024-03-05",
        }),
      "GET",
      "statistics/?group_by=area&period_type=custom&start_date=2024-03-01",
      undefined,
    ],
    [
      "getStatisticsHistory at offset 0",
      (c) =>
        c.getStatisticsHistory({
          itemType: "activity",
          itemId: 9,
          periodType: "day",
          count: 30,
          offset: 0,
        }),
      "GET",
      "statistics/history/?item_type=activity&item_id=9&period_type=day&count=30",
      undefined,
    ],
    [
      "getStatisticsHistory shifted back",
      (c) =>
        c.getStatisticsHistory({
          itemType: "area",
          itemId: 2,
          periodType: "week",
          count: 0,
          offset: 3,
          weekStartDay: 0,
        }),
      "GET",
      "statistics/history/?item_type=area&item_id=2&period_type=week&offset=3&week_start_day=0",
      undefined,
    ],
    ["getTilePositions", (c) => c.getTilePositions(), "GET", "tile-positions/", undefined],
    [
      "saveTilePositions",
      (c) => c.saveTilePositions([{ activityId: 9, col: 0, row: 1 }]),
      "POST",
      "tile-positions/save/",
      { positions: [{ activityId: 9, col: 0, row: 1 }] },
    ],
  ])("%s", async (_, call, method, path, body) => {
    const sent = installFakeFetch(() => jsonResponse({ user: {} }));
    await call(client());
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({ method, path, body });
  });
});

describe("sign-up and social sign-in", () => {
  const signupFields = {
    email: "a@b.co",
    password: "password1",
    password_confirm: "password1",
    turnstile_token: "tt",
  };

  it.each<[string, Call, string, object]>([
    [
      "signup",
      (c) => c.signup({ ...signupFields, timezone: "Europe/Berlin" }),
      "auth/signup/",
      { ...signupFields, timezone: "Europe/Berlin" },
    ],
    [
      "signup from an offset-only zone",
      (c) => c.signup({ ...signupFields, timezone: "+05:30" }),
      "auth/signup/",
      { timezone: "UTC" },
    ],
    [
      "googleLogin",
      (c) => c.googleLogin("idt", "-03:00"),
      "auth/google/",
      { id_token: "idt", timezone: "UTC" },
    ],
    [
      "googleLoginWithCode",
      (c) => c.googleLoginWithCode("code", "http://localhost:21849", "Asia/Tokyo"),
      "auth/google/",
      {
        authorization_code: "code",
        redirect_uri: "http://localhost:21849",
        timezone: "Asia/Tokyo",
      },
    ],
    [
      "googleLoginWithCode with a PKCE verifier",
      (c) => c.googleLoginWithCode("code", "http://localhost:21849", "UTC", "verifier"),
      "auth/google/",
      { authorization_code: "code", code_verifier: "verifier" },
    ],
    [
      "appleLogin",
      (c) => c.appleLogin("it", "Ada", "L", "UTC"),
      "auth/apple/",
      { identity_token: "it", first_name: "Ada", last_name: "L", timezone: "UTC" },
    ],
    [
      "appleLoginWithCode",
      (c) => c.appleLoginWithCode("code", "https://x/cb", "svc", "Europe/Paris"),
      "auth/apple/",
      {
        authorization_code: "code",
        redirect_uri: "https://x/cb",
        client_id: "svc",
        timezone: "Europe/Paris",
      },
    ],
  ])("%s carries the zone rule and the registration source", async (_, call, path, body) => {
    const sent = installFakeFetch(() =>
      jsonResponse({ tokens: { access: "a", refresh: "r" }, user: {} }),
    );
    await call(client());
    expect(sent[0]).toMatchObject({
      method: "POST",
      path,
      body: { ...body, registration_source: "web" },
    });
  });

  it("registers a Mac desktop sign-up as macos", async () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)",
    );
    installBridge();
    const sent = installFakeFetch(() =>
      jsonResponse({ tokens: { access: "a", refresh: "r" }, user: {} }),
    );
    await client().signup({ ...signupFields, timezone: "UTC" });
    expect(sent[0]?.body).toMatchObject({ registration_source: "macos" });
    expect(sent[0]?.headers["X-Client-Type"]).toBe("macos");
  });
});

describe("answers the operations reshape", () => {
  it("getProfile, updateProfile and completeOnboarding return the user member", async () => {
    const user = { email: "a@b.co" };
    installFakeFetch(() => jsonResponse({ user }));
    await expect(client().getProfile()).resolves.toEqual(user);
    await expect(client().updateProfile({ timezone: "UTC" })).resolves.toEqual(user);
    await expect(client().completeOnboarding(false)).resolves.toEqual(user);
  });

  it.each([
    ["an empty body", () => textResponse("")],
    ["JSON null", () => jsonResponse(null)],
    ["a 204", () => new Response(null, { status: 204 })],
  ])("getCurrentTracking gives null for %s", async (_, respond) => {
    installFakeFetch(respond);
    await expect(client().getCurrentTracking()).resolves.toBeNull();
  });

  it("logout clears the stored session even when the backend cannot be reached", async () => {
    TokenStorage.setTokens("a", "r");
    TokenStorage.setUser({ email: "a@b.co" } as never);
    installFakeFetch(() => Promise.reject(new TypeError("Failed to fetch")));
    await expect(client().logout()).resolves.toBeUndefined();
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
  });
});
