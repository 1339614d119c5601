import {
  MAX_RECONNECT_ATTEMPTS,
  PING_INTERVAL_MS,
  PONG_TIMEOUT_MS,
  reconnectDelayMs,
} from "./backoff";
import type { IncomingLiveMessage, OutgoingLiveMessage } from "./liveMessages";

export interface LiveConnectionEvents {
  onMessage(message: IncomingLiveMessage): void;
  onConnect?(): void;
  onDisconnect?(): void;
  onError?(event: Event): void;
  /** Called whenever the open state changes. */
  onConnectedChange(connected: boolean): void;
}

/** The address to open, read anew at every attempt; null when there is no access token. */
export type LiveAddress = () => string | null;

function isObject(value: unknown): value is { type: unknown } {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * One authenticated WebSocket that keeps itself alive: a heartbeat that detects a dead
 * connection, and reconnection with growing waits after a close.
 */
export class LiveConnection {
  private socket: WebSocket | null = null;
  private connecting = false;
  private attempts = 0;
  private lastPongAt = 0;
  private heartbeat: ReturnType<typeof setInterval> | null = null;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private connected = false;
  private stopped = false;

  constructor(
    private readonly address: LiveAddress,
    private readonly events: LiveConnectionEvents,
  ) {}

  get isConnected(): boolean {
    return this.connected;
  }

  connect(): void {
    if (this.stopped || this.connecting) return;
    if (
      this.socket &&
      (this.socket.readyState === WebSocket.OPEN || this.socket.readyState === WebSocket.CONNECTING)
    ) {
      return;
    }
    // A connect from outside (page shown, network back) replaces a pending retry, so that two
    // retry chains never run side by side.
    this.cancelRetry();
    const url = this.address();
    if (url === null) {
      console.warn("WebSocket: No access token available");
      return;
    }
    this.connecting = true;
    let socket: WebSocket;
    try {
      socket = new WebSocket(url);
    } catch (error) {
      this.connecting = false;
      console.error("WebSocket: Failed to connect", error);
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      this.opened();
    };
    socket.onmessage = (event: MessageEvent) => {
      this.received(event);
    };
    socket.onerror = (event: Event) => {
      this.connecting = false;
      this.events.onError?.(event);
    };
    socket.onclose = () => {
      this.closed();
    };
  }

  send(message: OutgoingLiveMessage): void {
    if (this.socket?.readyState === WebSocket.OPEN) {
      this.socket.send(JSON.stringify(message));
    } else {
      console.warn("WebSocket: Cannot send message, not connected");
    }
  }

  /** Closes for good: nothing reconnects afterwards. */
  stop(): void {
    this.stopped = true;
    this.disconnect();
  }

  /** Closes without reconnecting; the socket's own close no longer reaches this object. */
  disconnect(): void {
    this.cancelRetry();
    this.stopHeartbeat();
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      this.detach(socket);
      // A socket still opening is closed too: left alone it would stay open on the server.
      if (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING) {
        socket.close();
      }
    }
    this.connecting = false;
    this.setConnected(false);
  }

  reconnect(): void {
    this.disconnect();
    this.attempts = 0;
    this.connect();
  }

  /** The page became visible again. */
  pageShown(): void {
    this.attempts = 0;
    if (this.socket?.readyState === WebSocket.OPEN) {
      this.send({ type: "get_current_state" });
    } else {
      this.connecting = false;
      this.connect();
    }
  }

  /** The computer is back online. */
  networkBack(): void {
    this.attempts = 0;
    this.connecting = false;
    this.connect();
  }

  private opened(): void {
    this.connecting = false;
    this.attempts = 0;
    this.lastPongAt = Date.now();
    this.setConnected(true);
    this.send({ type: "get_current_state" });
    this.stopHeartbeat();
    this.heartbeat = setInterval(() => {
      this.beat();
    }, PING_INTERVAL_MS);
    this.events.onConnect?.();
  }

  private beat(): void {
    const socket = this.socket;
    if (socket?.readyState !== WebSocket.OPEN) return;
    if (Date.now() - this.lastPongAt > PONG_TIMEOUT_MS) {
      console.warn("WebSocket: No pong received, connection may be dead. Reconnecting...");
      // A dead peer may never finish the closing handshake, so the close is handled here at
      // once instead of waiting for the socket's own close event.
      this.detach(socket);
      socket.close();
      this.closed();
      return;
    }
    this.send({ type: "ping" });
  }

  private received(event: MessageEvent): void {
    let message: unknown;
    try {
      message = JSON.parse(String(event.data));
    } catch (error) {
      console.error("WebSocket: Failed to parse message", error);
      return;
    }
    if (!isObject(message) || typeof message.type !== "string") {
      console.error("WebSocket: Failed to parse message", message);
      return;
    }
    if (message.type === "pong") {
      this.lastPongAt = Date.now();
      return;
    }
    this.events.onMessage(message as IncomingLiveMessage);
  }

  private closed(): void {
    this.connecting = false;
    if (this.socket) this.detach(this.socket);
    this.socket = null;
    this.stopHeartbeat();
    this.setConnected(false);
    this.events.onDisconnect?.();
    if (this.stopped) return;
    if (this.attempts >= MAX_RECONNECT_ATTEMPTS) {
      console.warn(
        "WebSocket: Max reconnection attempts reached. Real-time sync disabled until page refresh.",
      );
      return;
    }
    const wait = reconnectDelayMs(this.attempts);
    this.attempts += 1;
    this.cancelRetry();
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      this.connect();
    }, wait);
  }

  private detach(socket: WebSocket): void {
    socket.onopen = null;
    socket.onmessage = null;
    socket.onerror = null;
    socket.onclose = null;
  }

  private setConnected(connected: boolean): void {
    if (this.connected === connected) return;
    this.connected = connected;
    this.events.onConnectedChange(connected);
  }

  private stopHeartbeat(): void {
    if (this.heartbeat !== null) clearInterval(this.heartbeat);
    this.heartbeat = null;
  }

  private cancelRetry(): void {
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
  }
}
