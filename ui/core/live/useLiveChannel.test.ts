import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeWebSocket, lastSocket, type FakeWebSocket } from "../../testing/fakeWebSocket";
import { setPageVisibility } from "../../testing/pageVisibility";
import { TokenStorage } from "../storage/tokenStorage";
import { reconnectDelayMs } from "./backoff";
import { useLiveChannel, type LiveChannelOptions } from "./useLiveChannel";

let Socket: typeof FakeWebSocket;

beforeEach(() => {
  vi.useFakeTimers();
  Socket = installFakeWebSocket();
  TokenStorage.setTokens("access-1", "refresh-1");
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  setPageVisibility("visible");
  vi.useRealTimers();
});

function mount(options: Partial<LiveChannelOptions> = {}) {
  const onMessage = vi.fn<LiveChannelOptions["onMessage"]>();
  const stable = { onMessage, ...options };
  return {
    onMessage,
    ...renderHook((props: LiveChannelOptions) => useLiveChannel(props), { initialProps: stable }),
  };
}

function waitsBetweenAttempts(): number[] {
  return Socket.sockets
    .slice(1)
    .map((socket, i) => socket.createdAt - (Socket.sockets[i]?.createdAt ?? 0));
}

describe("connecting", () => {
  it("opens with the stored token, asks for the current state first and passes on all but pong", () => {
    const onConnect = vi.fn();
    const { onMessage, result } = mount({ onConnect });
    const socket = lastSocket();
    expect(socket.url).toBe(`ws://${window.location.host}/ws/time-tracking/?token=access-1`);

    act(() => {
      socket.accept();
    });
    expect(result.current.isConnected).toBe(true);
    expect(onConnect).toHaveBeenCalledOnce();
    expect(socket.sent).toEqual([{ type: "get_current_state" }]);

    act(() => {
      socket.receive({ type: "pong" });
      socket.receive({ type: "something_new", value: 1 });
      socket.receive("not json");
      socket.receive({ type: "current_state", entry: null });
    });
    expect(onMessage.mock.calls.map(([message]) => message)).toEqual([
      { type: "something_new", value: 1 },
      { type: "current_state", entry: null },
    ]);
    expect(console.error).toHaveBeenCalledWith(
      "WebSocket: Failed to parse message",
      expect.anything(),
    );
    expect(socket.readyState).toBe(Socket.OPEN);
  });

  it("reads the token anew at each attempt", () => {
    mount();
    TokenStorage.setTokens("access-2", "refresh-2");
    act(() => {
      lastSocket().refuse();
      vi.advanceTimersByTime(2_000);
    });
    expect(lastSocket().url).toMatch(/\?token=access-2$/);
  });

  it("opens nothing without a token and schedules no retry", () => {
    TokenStorage.clearTokens();
    mount();
    vi.advanceTimersByTime(120_000);
    expect(Socket.sockets).toHaveLength(0);
    expect(console.warn).toHaveBeenCalledWith("WebSocket: No access token available");
  });
});

describe("back-off", () => {
  it("gives a refusing server exactly 11 attempts with the listed waits, then waits for the page", () => {
    mount();
    for (let i = 0; i < 20; i += 1) {
      act(() => {
        const socket = lastSocket();
        if (socket.readyState === Socket.CONNECTING) socket.refuse();
        vi.advanceTimersToNextTimer();
      });
    }
    expect(vi.getTimerCount()).toBe(0);
    expect(Socket.sockets).toHaveLength(11);
    expect(waitsBetweenAttempts()).toEqual([
      2_000, 4_000, 8_000, 16_000, 30_000, 30_000, 30_000, 30_000, 30_000, 30_000,
    ]);
    expect(console.warn).toHaveBeenCalledWith(
      "WebSocket: Max reconnection attempts reached. Real-time sync disabled until page refresh.",
    );

    // Bringing the window back starts over with a fresh counter.
    act(() => {
      setPageVisibility("visible");
    });
    expect(Socket.sockets).toHaveLength(12);
    act(() => {
      lastSocket().refuse();
      vi.advanceTimersByTime(2_000);
    });
    expect(Socket.sockets).toHaveLength(13);
  });

  it.each([
    [0, 2_000],
    [1, 4_000],
    [3, 16_000],
    [4, 30_000],
    [9, 30_000],
  ])("waits %i failed attempts → %i ms", (failed, wait) => {
    expect(reconnectDelayMs(failed)).toBe(wait);
  });

  it("starts over after a successful open and when the network comes back", () => {
    mount();
    act(() => {
      lastSocket().refuse();
      vi.advanceTimersByTime(2_000);
      lastSocket().refuse();
      vi.advanceTimersByTime(4_000);
      lastSocket().accept();
      lastSocket().drop();
      vi.advanceTimersByTime(2_000);
    });
    expect(waitsBetweenAttempts()).toEqual([2_000, 4_000, 2_000]);

    act(() => {
      lastSocket().refuse();
      window.dispatchEvent(new Event("online"));
    });
    // The online event connects at once and replaces the pending retry.
    expect(Socket.sockets).toHaveLength(5);
    act(() => {
      lastSocket().accept();
      vi.advanceTimersByTime(10_000);
    });
    expect(Socket.sockets).toHaveLength(5);
  });
});

describe("heartbeat", () => {
  it("pings every 30 s and keeps a connection that answers", () => {
    mount();
    const socket = lastSocket();
    act(() => {
      socket.accept();
    });
    for (let i = 0; i < 5; i += 1) {
      act(() => {
        vi.advanceTimersByTime(30_000);
        socket.receive({ type: "pong" });
      });
    }
    expect(socket.sent.filter((m) => (m as { type: string }).type === "ping")).toHaveLength(5);
    expect(Socket.sockets).toHaveLength(1);
  });

  it("closes a connection without pongs at the first tick after 40 s and reconnects 2 s later", () => {
    const { result } = mount();
    const socket = lastSocket();
    act(() => {
      socket.accept();
      vi.advanceTimersByTime(30_000);
    });
    expect(socket.sent.at(-1)).toEqual({ type: "ping" });
    expect(socket.closedByClient).toBe(false);

    act(() => {
      vi.advanceTimersByTime(30_000);
    });
    expect(socket.closedByClient).toBe(true);
    expect(result.current.isConnected).toBe(false);
    expect(console.warn).toHaveBeenCalledWith(
      "WebSocket: No pong received, connection may be dead. Reconnecting...",
    );

    act(() => {
      vi.advanceTimersByTime(1_999);
    });
    expect(Socket.sockets).toHaveLength(1);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(Socket.sockets).toHaveLength(2);
  });
});

describe("page, network and sign-out", () => {
  it("asks for the current state when the window returns while connected, without a new socket", () => {
    mount();
    const socket = lastSocket();
    act(() => {
      socket.accept();
      setPageVisibility("hidden");
      setPageVisibility("visible");
    });
    expect(socket.sent).toEqual([{ type: "get_current_state" }, { type: "get_current_state" }]);
    expect(Socket.sockets).toHaveLength(1);
  });

  it("closes without reconnecting when disabled, and opens again when enabled", () => {
    const onMessage = vi.fn<LiveChannelOptions["onMessage"]>();
    const { result, rerender } = mount({ onMessage });
    const socket = lastSocket();
    act(() => {
      socket.accept();
    });
    rerender({ onMessage, enabled: false });
    expect(socket.closedByClient).toBe(true);
    expect(result.current.isConnected).toBe(false);
    act(() => {
      vi.advanceTimersByTime(60_000);
      setPageVisibility("visible");
      window.dispatchEvent(new Event("online"));
    });
    expect(Socket.sockets).toHaveLength(1);

    rerender({ onMessage, enabled: true });
    expect(Socket.sockets).toHaveLength(2);
  });

  it("closes a socket that is still opening when its user goes away", () => {
    const { unmount } = mount();
    const socket = lastSocket();
    unmount();
    expect(socket.closedByClient).toBe(true);
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(Socket.sockets).toHaveLength(1);
  });

  it("reconnect closes the present socket and opens a new one at once", () => {
    const { result } = mount();
    act(() => {
      lastSocket().accept();
    });
    const first = lastSocket();
    act(() => {
      result.current.reconnect();
    });
    expect(first.closedByClient).toBe(true);
    expect(Socket.sockets).toHaveLength(2);
  });

  it("drops a message sent while not connected", () => {
    const { result } = mount();
    result.current.send({ type: "ping" });
    expect(lastSocket().sent).toEqual([]);
    expect(console.warn).toHaveBeenCalledWith("WebSocket: Cannot send message, not connected");
  });
});
