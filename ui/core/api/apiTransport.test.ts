import { beforeEach, describe, expect, it, vi } from "vitest";
import { installBridge } from "../../testing/fakeBridge";
import {
  TEST_API_BASE,
  deferred,
  hangingResponse,
  installFakeFetch,
  jsonResponse,
  textResponse,
} from "../../testing/fakeFetch";
import { currentPagePath, replacePageLocation } from "../pageLocation";
import { TokenStorage } from "../storage/tokenStorage";
import { ApiClient } from "./apiClient";
import { SESSION_EXPIRED_EVENT } from "./apiTransport";
import { ApiRequestError, SessionExpiredError, isSessionExpiredError } from "./errors";

vi.mock("../pageLocation");

const MAC_AGENT =
  "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)";

function newClient() {
  return new ApiClient({ baseURL: TEST_API_BASE });
}

function countExpiryEvents() {
  const seen = { count: 0 };
  const listener = () => {
    seen.count += 1;
  };
  window.addEventListener(SESSION_EXPIRED_EVENT, listener);
  return seen;
}

beforeEach(() => {
  vi.mocked(currentPagePath).mockReturnValue("/track");
});

describe("request headers and addresses", () => {
  it("sends the client headers and the bearer token; inside the shell on a Mac the type is macos", async () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(MAC_AGENT);
    installBridge({
      backendOrigin: "http://127.0.0.1:4321",
      tokens: { access_token: "tok", refresh_token: "ref" },
    });
    TokenStorage.load();
    const sent = installFakeFetch(() => jsonResponse([]));

    await newClient().listAreas();

    expect(sent[0]).toMatchObject({
      url: "http://127.0.0.1:4321/api/areas/",
      method: "GET",
      body: undefined,
      headers: {
        "Content-Type": "application/json",
        "X-Client-Type": "macos",
        "X-Client-Version": "1.25.0",
        Authorization: "Bearer tok",
      },
    });
  });

  it("outside the shell sends type web and no Authorization without a token", async () => {
    const sent = installFakeFetch(() => jsonResponse([]));
    await newClient().listAreas();
    expect(sent[0]?.url).toBe(`${TEST_API_BASE}areas/`);
    expect(sent[0]?.headers["X-Client-Type"]).toBe("web");
    expect(sent[0]?.headers).not.toHaveProperty("Authorization");
  });

  it("outside the shell without a base uses the page's own origin", () => {
    expect(new ApiClient().getBaseURL()).toBe(`${window.location.origin}/api/`);
  });

  it("inside the shell falls back to the build setting when the shell names no origin", () => {
    installBridge({ backendOrigin: "" });
    expect(newClient().getBaseURL()).toBe("http://127.0.0.1:21850/api/");
  });

  it.each([
    ["https://hourloom.example/api/", "wss://hourloom.example/ws/time-tracking/"],
    ["http://127.0.0.1:21850/api/", "ws://127.0.0.1:21850/ws/time-tracking/"],
    ["http://localhost:8000/api", "ws://localhost:8000/ws/time-tracking/"],
  ])("the live channel of %s is %s", (base, expected) => {
    expect(new ApiClient({ baseURL: base }).getWebSocketURL()).toBe(expected);
  });
});

describe("answers", () => {
  it.each([
    ["an empty 200", () => textResponse(""), null],
    ["a blank 200", () => textResponse("  \n"), null],
    ["a 204", () => new Response(null, { status: 204 }), undefined],
    ["a 205", () => new Response(null, { status: 205 }), undefined],
    ["JSON null", () => jsonResponse(null), null],
  ])("%s gives %s", async (_, respond, expected) => {
    installFakeFetch(respond);
    await expect(newClient().request("time-tracking/current/")).resolves.toBe(expected);
  });

  it("a 2xx body that is not JSON is an error and is logged", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    installFakeFetch(() => textResponse("<html>oops</html>"));
    await expect(newClient().request("areas/")).rejects.toThrow(
      "Invalid JSON response from server",
    );
    expect(logged).toHaveBeenCalledWith("Failed to parse JSON response:", "<html>oops</html>");
  });

  it.each([
    [
      "a detail list",
      () => jsonResponse({ detail: ["Not allowed.", "Really."] }, 403, "Forbidden"),
      "Not allowed.",
      true,
    ],
    [
      "an unnamed key",
      () => jsonResponse({ name: ["This field is required."] }, 400, "Bad Request"),
      "This field is required.",
      true,
    ],
    [
      "an HTML error page",
      () => textResponse("<html><body>Bad gateway</body></html>", 502, "Bad Gateway"),
      "API Error: Bad Gateway",
      false,
    ],
    [
      "an empty body",
      () => textResponse("", 500, "Internal Server Error"),
      "API Error: Internal Server Error",
      false,
    ],
  ])("a failure with %s", async (_, respond, message, hasBody) => {
    installFakeFetch(respond);
    const error = (await newClient()
      .request("areas/")
      .catch((e: unknown) => e)) as ApiRequestError;
    expect(error).toBeInstanceOf(ApiRequestError);
    expect(error.message).toBe(message);
    expect(error.fieldErrors !== undefined).toBe(hasBody);
  });

  it("a failed sign-in gives the backend's text, not a session expiry", async () => {
    const events = countExpiryEvents();
    const sent = installFakeFetch(() =>
      jsonResponse({ detail: "Invalid email or password." }, 401, "Unauthorized"),
    );
    await expect(newClient().login({ email: "a@b.co", password: "x" })).rejects.toMatchObject({
      message: "Invalid email or password.",
      fieldErrors: { detail: "Invalid email or password." },
    });
    expect(sent).toHaveLength(1);
    expect(events.count).toBe(0);
  });
});

describe("time-out", () => {
  it("aborts a request whose head has not arrived after 10000 ms", async () => {
    vi.useFakeTimers();
    try {
      installFakeFetch(hangingResponse);
      const result = newClient()
        .request("activities/")
        .catch((e: unknown) => e);
      await vi.advanceTimersByTimeAsync(9_999);
      await vi.advanceTimersByTimeAsync(1);
      const error = (await result) as Error;
      expect(error.message).toBe("Request timeout: activities/");
    } finally {
      vi.useRealTimers();
    }
  });

  it("does not abort once the head has arrived", async () => {
    vi.useFakeTimers();
    try {
      const head = deferred<Response>();
      installFakeFetch(() => head.promise);
      const result = newClient().request("activities/");
      await vi.advanceTimersByTimeAsync(9_000);
      head.resolve(jsonResponse([1]));
      await vi.advanceTimersByTimeAsync(5_000);
      await expect(result).resolves.toEqual([1]);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("token refresh and the end of a session", () => {
  it("two simultaneous 401s share one refresh and are both repeated with the new token", async () => {
    TokenStorage.setTokens("old", "r1");
    const refreshAnswer = deferred<Response>();
    const sent = installFakeFetch((request) => {
      if (request.path === "token/refresh/") return refreshAnswer.promise;
      if (request.headers.Authorization === "Bearer old") {
        return jsonResponse({ detail: "Token expired" }, 401, "Unauthorized");
      }
      return jsonResponse({ path: request.path });
    });
    const client = newClient();

    const both = Promise.all([client.request("areas/"), client.request("activities/")]);
    await vi.waitFor(() => {
      expect(sent.filter((r) => r.path === "token/refresh/")).toHaveLength(1);
    });
    // Let the second 401 arrive while the refresh is still under way.
    await new Promise((resolve) => setTimeout(resolve, 0));
    refreshAnswer.resolve(jsonResponse({ access: "new", refresh: "r2" }));

    await expect(both).resolves.toEqual([{ path: "areas/" }, { path: "activities/" }]);
    const refreshes = sent.filter((r) => r.path === "token/refresh/");
    expect(refreshes).toHaveLength(1);
    expect(refreshes[0]?.body).toEqual({ refresh: "r1" });
    expect(refreshes[0]?.headers).toEqual({ "Content-Type": "application/json" });
    const retries = sent.filter((r) => r.headers.Authorization === "Bearer new");
    expect(retries.map((r) => r.path).sort()).toEqual(["activities/", "areas/"]);
    expect([TokenStorage.getAccessToken(), TokenStorage.getRefreshToken()]).toEqual(["new", "r2"]);
  });

  it("a refresh answer without a refresh token keeps the old one", async () => {
    TokenStorage.setTokens("old", "r1");
    installFakeFetch((request) => {
      if (request.path === "token/refresh/") return jsonResponse({ access: "new" });
      return request.headers.Authorization === "Bearer old"
        ? jsonResponse({}, 401, "Unauthorized")
        : jsonResponse([]);
    });
    await newClient().listAreas();
    expect([TokenStorage.getAccessToken(), TokenStorage.getRefreshToken()]).toEqual(["new", "r1"]);
  });

  it("a 401 after a successful refresh ends the session once, without a second refresh", async () => {
    vi.useFakeTimers();
    try {
      TokenStorage.setTokens("old", "r1");
      TokenStorage.setUser({ email: "a@b.co" } as never);
      const events = countExpiryEvents();
      const sent = installFakeFetch((request) =>
        request.path === "token/refresh/"
          ? jsonResponse({ access: "new", refresh: "r2" })
          : jsonResponse({ detail: "Nope" }, 401, "Unauthorized"),
      );
      const client = newClient();

      const error = await client.request("areas/").catch((e: unknown) => e);

      expect(error).toBeInstanceOf(SessionExpiredError);
      expect(isSessionExpiredError(error)).toBe(true);
      expect(sent.map((r) => r.path)).toEqual(["areas/", "token/refresh/", "areas/"]);
      expect(events.count).toBe(1);
      expect(TokenStorage.getAccessToken()).toBeNull();
      expect(TokenStorage.getUser()).toBeNull();

      expect(replacePageLocation).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(100);
      expect(replacePageLocation).toHaveBeenCalledExactlyOnceWith("/signin");

      // Something stores a token again before a sign-in: nothing is sent with it.
      TokenStorage.setTokens("stale", "r9");
      await expect(client.request("areas/")).rejects.toBeInstanceOf(SessionExpiredError);
      expect(sent).toHaveLength(3);
      client.handleSessionExpired();
      expect(events.count).toBe(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    ["the refresh is refused", "r1", () => jsonResponse({ detail: "Bad" }, 401, "Unauthorized")],
    [
      "the refresh fails on the network",
      "r1",
      () => Promise.reject(new TypeError("Failed to fetch")),
    ],
    ["there is no refresh token", null, () => jsonResponse({})],
  ])("ends the session when %s", async (_, refresh, refreshReply) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    TokenStorage.setTokens("old", "r1");
    if (refresh === null) localStorage.removeItem("refresh_token");
    const events = countExpiryEvents();
    const sent = installFakeFetch((request) =>
      request.path === "token/refresh/" ? refreshReply() : jsonResponse({}, 401, "Unauthorized"),
    );

    await expect(newClient().request("areas/")).rejects.toBeInstanceOf(SessionExpiredError);
    expect(events.count).toBe(1);
    expect(sent.filter((r) => r.path === "token/refresh/")).toHaveLength(refresh === null ? 0 : 1);
  });

  it("does not navigate again when the sign-in screen is already shown", async () => {
    vi.useFakeTimers();
    try {
      vi.mocked(currentPagePath).mockReturnValue("/signin");
      TokenStorage.setTokens("old", "r1");
      installFakeFetch(() => jsonResponse({}, 401, "Unauthorized"));
      await newClient()
        .request("areas/")
        .catch(() => undefined);
      await vi.advanceTimersByTimeAsync(1_000);
      expect(replacePageLocation).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });

  it("lets a sign-in through after an expiry and opens a new session with it", async () => {
    TokenStorage.setTokens("old", "r1");
    const sent = installFakeFetch((request) => {
      if (request.path === "auth/login/") {
        return jsonResponse({ tokens: { access: "fresh", refresh: "r5" }, user: {} });
      }
      return request.headers.Authorization === "Bearer fresh"
        ? jsonResponse([])
        : jsonResponse({}, 401, "Unauthorized");
    });
    const client = newClient();
    await client.request("areas/").catch(() => undefined);
    expect(client.isSessionExpired).toBe(true);

    await client.login({ email: "a@b.co", password: "pw" });
    TokenStorage.setTokens("fresh", "r5");

    expect(client.isSessionExpired).toBe(false);
    await expect(client.listAreas()).resolves.toEqual([]);
    expect(sent.at(-1)?.headers.Authorization).toBe("Bearer fresh");
  });
});
