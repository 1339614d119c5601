import { currentPagePath, replacePageLocation } from "../pageLocation";
import { BACKEND_ORIGIN, CLIENT_VERSION } from "../settings";
import { isDesktopShell, shellConfig } from "../shell";
import { TokenStorage } from "../storage/tokenStorage";
import { clientTypeFor, type ClientType } from "./clientType";
import { errorMessageFor, isErrorBody } from "./failures";
import { ApiRequestError, SessionExpiredError } from "./errors";

const REQUEST_TIMEOUT_MS = 10_000;
export const SESSION_EXPIRED_EVENT = "auth:session-expired";
const SIGNIN_PATH = "/signin";
const SIGNIN_REDIRECT_DELAY_MS = 100;

export interface RequestOptions {
  method?: "GET" | "POST" | "PATCH" | "PUT" | "DELETE";
  /** A JSON text. */
  body?: string;
}

export interface ApiClientOptions {
  /** API base ending in "/api/"; used outside the desktop shell instead of the page's origin. */
  baseURL?: string;
}

function userAgent(): string | undefined {
  return typeof navigator === "undefined" ? undefined : navigator.userAgent;
}

function currentClientType(): ClientType {
  return clientTypeFor(isDesktopShell(), userAgent());
}

async function readJsonBody(response: Response): Promise<unknown> {
  const text = await response.text();
  if (text.trim() === "") return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    console.error("Failed to parse JSON response:", text);
    throw new Error("Invalid JSON response from server");
  }
}

async function readErrorBody(response: Response): Promise<unknown> {
  const text = await response.text();
  if (text === "") return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/**
 * The request pipeline every backend call goes through: headers, time-out, one shared token
 * refresh on a 401, the end of the session when that fails, and error texts from error bodies.
 */
export class ApiTransport {
  private refreshPromise: Promise<boolean> | null = null;
  private sessionExpired = false;
  private readonly baseURL: string | undefined;

  constructor(options: ApiClientOptions = {}) {
    this.baseURL = options.baseURL;
  }

  get clientType(): ClientType {
    return currentClientType();
  }

  get isSessionExpired(): boolean {
    return this.sessionExpired;
  }

  /** A successful sign-in or sign-up opens a new session. */
  protected markSessionStarted(): void {
    this.sessionExpired = false;
  }

  getBaseURL(): string {
    if (isDesktopShell()) {
      const origin = shellConfig()?.backendOrigin.replace(/\/+$/, "");
      return `${origin || BACKEND_ORIGIN}/api/`;
    }
    if (this.baseURL !== undefined) return this.baseURL;
    const origin = typeof window === "undefined" ? "null" : window.location.origin;
    // A page without a usable origin (a file, say) falls back to the build setting.
    return `${origin === "null" ? BACKEND_ORIGIN : origin}/api/`;
  }

  getWebSocketURL(): string {
    const base = this.getBaseURL();
    const scheme = /^https:/i.test(base) ? "wss" : "ws";
    const host = base.replace(/^[a-z][a-z0-9+.-]*:\/\//i, "").replace(/\/api\/?$/, "");
    return `${scheme}://${host}/ws/time-tracking/`;
  }

  async request(path: string, options: RequestOptions = {}, retryCount = 0): Promise<unknown> {
    const token = TokenStorage.getAccessToken();
    if (this.sessionExpired && token) throw new SessionExpiredError();

    const controller = new AbortController();
    const timer = setTimeout(() => {
      controller.abort();
    }, REQUEST_TIMEOUT_MS);
    try {
      const headers: Record<string, string> = {
        "Content-Type": "application/json",
        "X-Client-Type": this.clientType,
        "X-Client-Version": CLIENT_VERSION,
      };
      if (token) headers.Authorization = `Bearer ${token}`;
      const init: RequestInit = {
        method: options.method ?? "GET",
        headers,
        signal: controller.signal,
      };
      if (options.body !== undefined) init.body = options.body;

      const response = await fetch(this.getBaseURL() + path, init);
      // Only the wait for the head is bounded; reading the body is not.
      clearTimeout(timer);

      if (response.status === 401 && token) {
        if (retryCount > 0 || !(await this.refreshToken())) {
          this.handleSessionExpired();
          throw new SessionExpiredError();
        }
        return await this.request(path, options, retryCount + 1);
      }
      if (!response.ok) {
        const body = await readErrorBody(response);
        throw new ApiRequestError(
          errorMessageFor(response.statusText, body),
          response.status,
          isErrorBody(body) ? body : undefined,
        );
      }
      if (response.status === 204 || response.status === 205) return undefined;
      return await readJsonBody(response);
    } catch (error) {
      clearTimeout(timer);
      if (controller.signal.aborted) throw new Error(`Request timeout: ${path}`, { cause: error });
      throw error;
    }
  }

  /** One refresh at a time: callers that met a 401 together share its answer. */
  refreshToken(): Promise<boolean> {
    if (this.refreshPromise) return this.refreshPromise;
    const refresh = TokenStorage.getRefreshToken();
    if (!refresh) return Promise.resolve(false);
    const pending = this.sendRefresh(refresh).finally(() => {
      this.refreshPromise = null;
    });
    this.refreshPromise = pending;
    return pending;
  }

  private async sendRefresh(refresh: string): Promise<boolean> {
    try {
      const response = await fetch(`${this.getBaseURL()}token/refresh/`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ refresh }),
      });
      if (!response.ok) return false;
      const answer = (await response.json()) as { access?: unknown; refresh?: unknown };
      if (typeof answer.access !== "string" || answer.access === "") return false;
      const nextRefresh =
        typeof answer.refresh === "string" && answer.refresh ? answer.refresh : refresh;
      TokenStorage.setTokens(answer.access, nextRefresh);
      return true;
    } catch (error) {
      console.error("Token refresh error:", error instanceof Error ? error.message : error);
      return false;
    }
  }

  /** Ends the session once per expiry; later calls do nothing until a new sign-in. */
  handleSessionExpired(): void {
    if (this.sessionExpired) return;
    this.sessionExpired = true;
    TokenStorage.clearTokens();
    window.dispatchEvent(new Event(SESSION_EXPIRED_EVENT));
    setTimeout(() => {
      if (!currentPagePath().includes(SIGNIN_PATH)) replacePageLocation(SIGNIN_PATH);
    }, SIGNIN_REDIRECT_DELAY_MS);
  }
}
