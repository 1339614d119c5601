import type {
  ActivityFields,
  ActivityReorderResult,
  Activity,
  AdjustBoundaryRequest,
  Area,
  AreaFields,
  AreaReorderResult,
  AuthResult,
  LocalDate,
  LoginCredentials,
  ManualEntryRequest,
  MergeResult,
  ProfileFields,
  ReplaceActivityRequest,
  SignupFields,
  SplitEntryRequest,
  SplitResult,
  StatisticsHistory,
  StatisticsHistoryQuery,
  StatisticsQuery,
  StatisticsReport,
  SwitchResult,
  TilePosition,
  TimeEntry,
  User,
  VerifyEmailResult,
} from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { ApiTransport } from "./apiTransport";
import { wireTimezone } from "./timezone";

// Answers are trusted to have the documented shape; extra fields pass through untouched.

type QueryValue = string | number | undefined;

/** Form-encodes the given keys in order, leaving out those without a value. */
function query(pairs: [string, QueryValue][]): string {
  const params = new URLSearchParams();
  for (const [key, value] of pairs) {
    if (value !== undefined) params.append(key, String(value));
  }
  const text = params.toString();
  return text === "" ? "" : `?${text}`;
}

function json(body: unknown): string {
  return JSON.stringify(body);
}

const forced = (force: boolean): string => (force ? "?force=true" : "");

export class ApiClient extends ApiTransport {
  private async get<T>(path: string): Promise<T> {
    return (await this.request(path)) as T;
  }

  private async post<T>(path: string, body?: unknown): Promise<T> {
    const options =
      body === undefined
        ? { method: "POST" as const }
        : { method: "POST" as const, body: json(body) };
    return (await this.request(path, options)) as T;
  }

  private async patch<T>(path: string, body: unknown): Promise<T> {
    return (await this.request(path, { method: "PATCH", body: json(body) })) as T;
  }

  private async remove(path: string): Promise<void> {
    await this.request(path, { method: "DELETE" });
  }

  private async signIn(path: string, body: Record<string, unknown>): Promise<AuthResult> {
    const result = await this.post<AuthResult>(path, body);
    this.markSessionStarted();
    return result;
  }

  private socialSignIn(path: string, body: Record<string, unknown>, timezone: string) {
    return this.signIn(path, {
      ...body,
      timezone: wireTimezone(timezone),
      registration_source: this.clientType,
    });
  }

  // Authentication and account

  login(credentials: LoginCredentials): Promise<AuthResult> {
    return this.signIn("auth/login/", { email: credentials.email, password: credentials.password });
  }

  signup(fields: SignupFields): Promise<AuthResult> {
    return this.signIn("auth/signup/", {
      email: fields.email,
      password: fields.password,
      password_confirm: fields.password_confirm,
      turnstile_token: fields.turnstile_token,
      timezone: wireTimezone(fields.timezone),
      registration_source: this.clientType,
    });
  }

  googleLogin(idToken: string, timezone: string): Promise<AuthResult> {
    return this.socialSignIn("auth/google/", { id_token: idToken }, timezone);
  }

  /** `codeVerifier`: the PKCE verifier of the authorization request, passed on when given. */
  googleLoginWithCode(
    code: string,
    redirectUri: string,
    timezone: string,
    codeVerifier?: string,
  ): Promise<AuthResult> {
    return this.socialSignIn(
      "auth/google/",
      {
        authorization_code: code,
        redirect_uri: redirectUri,
        ...(codeVerifier === undefined ? {} : { code_verifier: codeVerifier }),
      },
      timezone,
    );
  }

  appleLogin(
    identityToken: string,
    firstName: string,
    lastName: string,
    timezone: string,
  ): Promise<AuthResult> {
    return this.socialSignIn(
      "auth/apple/",
      { identity_token: identityToken, first_name: firstName, last_name: lastName },
      timezone,
    );
  }

  appleLoginWithCode(
    code: string,
    redirectUri: string,
    clientId: string,
    timezone: string,
  ): Promise<AuthResult> {
    return this.socialSignIn(
      "auth/apple/",
      { authorization_code: code, redirect_uri: redirectUri, client_id: clientId },
      timezone,
    );
  }

  async getProfile(): Promise<User> {
    return (await this.get<{ user: User }>("auth/profile/")).user;
  }

  async updateProfile(fields: ProfileFields): Promise<User> {
    return (await this.patch<{ user: User }>("auth/profile/", fields)).user;
  }

  async completeOnboarding(useAreas: boolean): Promise<User> {
    return (await this.post<{ user: User }>("auth/complete-onboarding/", { use_areas: useAreas }))
      .user;
  }

  /** Signs out on the backend when it can; the stored session is cleared in every case. */
  async logout(): Promise<void> {
    try {
      await this.post("auth/logout/");
    } catch {
      // The local sign-out must not depend on the backend being reachable.
    }
    TokenStorage.clearTokens();
  }

  verifyEmail(token: string): Promise<VerifyEmailResult> {
    return this.post<VerifyEmailResult>("auth/verify-email/", { token });
  }

  async resendVerificationEmail(email: string): Promise<void> {
    await this.post("auth/resend-verification/", { email });
  }

  async forgotPassword(email: string): Promise<void> {
    await this.post("auth/forgot-password/", { email });
  }

  async resetPassword(token: string, newPassword: string, newPasswordConfirm: string) {
    await this.post("auth/reset-password/", {
      token,
      new_password: newPassword,
      new_password_confirm: newPasswordConfirm,
    });
  }

  async changePassword(currentPassword: string, newPassword: string, newPasswordConfirm: string) {
    await this.post("auth/change-password/", {
      current_password: currentPassword,
      new_password: newPassword,
      new_password_confirm: newPasswordConfirm,
    });
  }

  async setPassword(newPassword: string, newPasswordConfirm: string): Promise<void> {
    await this.post("auth/change-password/", {
      new_password: newPassword,
      new_password_confirm: newPasswordConfirm,
    });
  }

  async clearAllData(): Promise<void> {
    await this.post("auth/clear-all-data/", { confirmation: "delete" });
  }

  async deleteAccount(): Promise<void> {
    await this.post("auth/delete-account/", { confirmation: "delete" });
  }

  // Areas

  listAreas(): Promise<Area[]> {
    return this.get<Area[]>("areas/");
  }

  createArea(fields: AreaFields): Promise<Area> {
    return this.post<Area>("areas/", fields);
  }

  updateArea(id: number, fields: Partial<AreaFields>): Promise<Area> {
    return this.patch<Area>(`areas/${id}/`, fields);
  }

  deleteArea(id: number, force = false): Promise<void> {
    return this.remove(`areas/${id}/${forced(force)}`);
  }

  reorderArea(areaId: number, newOrder: number): Promise<AreaReorderResult> {
    return this.post<AreaReorderResult>("areas/reorder/", { area_id: areaId, new_order: newOrder });
  }

  // Activities

  listActivities(): Promise<Activity[]> {
    return this.get<Activity[]>("activities/");
  }

  createActivity(fields: ActivityFields): Promise<Activity> {
    return this.post<Activity>("activities/", fields);
  }

  updateActivity(id: number, fields: Partial<ActivityFields>): Promise<Activity> {
    return this.patch<Activity>(`activities/${id}/`, fields);
  }

  deleteActivity(id: number, force = false): Promise<void> {
    return this.remove(`activities/${id}/${forced(force)}`);
  }

  reorderActivity(
    activityId: number,
    newParentId: number | null,
    newOrder: number,
  ): Promise<ActivityReorderResult> {
    return this.post<ActivityReorderResult>("activities/reorder/", {
      activity_id: activityId,
      new_parent_id: newParentId,
      new_order: newOrder,
    });
  }

  getActivitiesByDate(date: LocalDate): Promise<Activity[]> {
    return this.get<Activity[]>(`activities/by-date/?date=${date}`);
  }

  getActivitiesByWeek(date: LocalDate, weekStartDay?: number | null): Promise<Activity[]> {
    const weekStart =
      weekStartDay === undefined || weekStartDay === null ? "" : `&week_start_day=${weekStartDay}`;
    return this.get<Activity[]>(`activities/by-week/?date=${date}${weekStart}`);
  }

  getActivitiesByMonth(date: LocalDate): Promise<Activity[]> {
    return this.get<Activity[]>(`activities/by-month/?date=${date}`);
  }

  // Time tracking

  startTracking(activityId: number): Promise<TimeEntry> {
    return this.post<TimeEntry>("time-tracking/start/", { activity_id: activityId });
  }

  async stopTracking(): Promise<void> {
    await this.post("time-tracking/stop/");
  }

  switchTracking(activityId: number): Promise<SwitchResult> {
    return this.post<SwitchResult>("time-tracking/switch/", { activity_id: activityId });
  }

  /** The running entry, or null when nothing runs (an empty answer included). */
  async getCurrentTracking(): Promise<TimeEntry | null> {
    return (await this.get<TimeEntry | null | undefined>("time-tracking/current/")) ?? null;
  }

  getTimeEntriesByDate(date: LocalDate): Promise<TimeEntry[]> {
    return this.get<TimeEntry[]>(`time-tracking/entries/by-date/?date=${date}`);
  }

  deleteTimeEntry(id: number): Promise<void> {
    return this.remove(`time-tracking/entries/${id}/`);
  }

  async adjustBoundary(body: AdjustBoundaryRequest): Promise<void> {
    await this.post("time-tracking/adjust-boundary/", body);
  }

  replaceActivity(body: ReplaceActivityRequest): Promise<MergeResult> {
    return this.post<MergeResult>("time-tracking/replace-activity/", body);
  }

  splitEntry(body: SplitEntryRequest): Promise<SplitResult> {
    return this.post<SplitResult>("time-tracking/split-entry/", body);
  }

  createManualEntry(body: ManualEntryRequest): Promise<MergeResult> {
    return this.post<MergeResult>("time-tracking/create-entry/", body);
  }

  // Statistics

  getStatistics(q: StatisticsQuery): Promise<StatisticsReport> {
    const period: [string, QueryValue][] =
      q.periodType === "custom"
        ? [
            ["start_date", q.startDate],
            ["end_date", q.endDate],
          ]
        : [["date", q.date]];
    const search = query([
      ["group_by", q.groupBy],
      ["period_type", q.periodType],
      ...period,
      ["week_start_day", q.weekStartDay],
    ]);
    return this.get<StatisticsReport>(`statistics/${search}`);
  }

  getStatisticsHistory(q: StatisticsHistoryQuery): Promise<StatisticsHistory> {
    const search = query([
      ["item_type", q.itemType],
      ["item_id", q.itemId],
      ["period_type", q.periodType],
      ["count", q.count ? q.count : undefined],
      ["offset", q.offset !== undefined && q.offset > 0 ? q.offset : undefined],
      ["week_start_day", q.weekStartDay],
    ]);
    return this.get<StatisticsHistory>(`statistics/history/${search}`);
  }

  // Tile positions

  getTilePositions(): Promise<TilePosition[]> {
    return this.get<TilePosition[]>("tile-positions/");
  }

  saveTilePositions(positions: TilePosition[]): Promise<TilePosition[]> {
    return this.post<TilePosition[]>("tile-positions/save/", { positions });
  }
}

/** The one client every screen and provider uses. */
export const apiClient = new ApiClient();
