import { vi } from "vitest";

/** A WebSocket stand-in whose peer the test plays; every instance is kept in `sockets`. */
export class FakeWebSocket {
  static readonly CONNECTING = 0;
  static readonly OPEN = 1;
  static readonly CLOSING = 2;
  static readonly CLOSED = 3;
  static sockets: FakeWebSocket[] = [];

  readyState = FakeWebSocket.CONNECTING;
  /** Parsed frames the client sent. */
  sent: unknown[] = [];
  /** When the client made this socket (milliseconds, fake clock included). */
  readonly createdAt = Date.now();
  onopen: ((event: Event) => void) | null = null;
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  onclose: ((event: CloseEvent) => void) | null = null;
  closedByClient = false;

  constructor(readonly url: string) {
    FakeWebSocket.sockets.push(this);
  }

  send(data: string): void {
    this.sent.push(JSON.parse(data) as unknown);
  }

  close(): void {
    this.closedByClient = true;
    this.finishClose();
  }

  /** The peer accepts the connection. */
  accept(): void {
    this.readyState = FakeWebSocket.OPEN;
    this.onopen?.(new Event("open"));
  }

  /** The peer refuses the connection, as a browser reports it: an error, then a close. */
  refuse(): void {
    this.onerror?.(new Event("error"));
    this.finishClose();
  }

  /** The peer (or the network) ends an open connection. */
  drop(): void {
    this.finishClose();
  }

  receive(data: unknown): void {
    const text = typeof data === "string" ? data : JSON.stringify(data);
    this.onmessage?.(new MessageEvent("message", { data: text }));
  }

  private finishClose(): void {
    if (this.readyState === FakeWebSocket.CLOSED) return;
    this.readyState = FakeWebSocket.CLOSED;
    this.onclose?.(new CloseEvent("close"));
  }
}

export function installFakeWebSocket(): typeof FakeWebSocket {
  FakeWebSocket.sockets = [];
  vi.stubGlobal("WebSocket", FakeWebSocket);
  return FakeWebSocket;
}

export function lastSocket(): FakeWebSocket {
  const socket = FakeWebSocket.sockets.at(-1);
  if (!socket) throw new Error("No socket was opened");
  return socket;
}
