import { useCallback, useEffect, useRef, useState } from "react";
import { apiClient } from "../api/apiClient";
import { TokenStorage } from "../storage/tokenStorage";
import { LiveConnection } from "./liveConnection";
import type { IncomingLiveMessage, OutgoingLiveMessage } from "./liveMessages";

export interface LiveChannelOptions {
  /** Every parsed message except "pong". */
  onMessage: (message: IncomingLiveMessage) => void;
  onConnect?: () => void;
  onDisconnect?: () => void;
  onError?: (event: Event) => void;
  /** While false no connection is opened. Default true. */
  enabled?: boolean;
}

export interface LiveChannel {
  isConnected: boolean;
  send(message: OutgoingLiveMessage): void;
  reconnect(): void;
}

/** The channel's address with the access token as stored now; null without a token. */
function liveAddress(): string | null {
  const token = TokenStorage.getAccessToken();
  return token ? `${apiClient.getWebSocketURL()}?token=${token}` : null;
}

/** One authenticated live-channel connection for as long as the caller is shown. */
export function useLiveChannel({
  onMessage,
  onConnect,
  onDisconnect,
  onError,
  enabled = true,
}: LiveChannelOptions): LiveChannel {
  const [isConnected, setIsConnected] = useState(false);
  const connection = useRef<LiveConnection | null>(null);

  useEffect(() => {
    if (!enabled) return;
    const live = new LiveConnection(liveAddress, {
      onMessage,
      onConnectedChange: setIsConnected,
      ...(onConnect && { onConnect }),
      ...(onDisconnect && { onDisconnect }),
      ...(onError && { onError }),
    });
    connection.current = live;
    live.connect();

    const onVisibility = () => {
      if (document.visibilityState === "visible") live.pageShown();
    };
    const onOnline = () => {
      live.networkBack();
    };
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener("online", onOnline);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener("online", onOnline);
      live.stop();
      connection.current = null;
      setIsConnected(false);
    };
  }, [enabled, onMessage, onConnect, onDisconnect, onError]);

  const send = useCallback((message: OutgoingLiveMessage) => {
    if (connection.current) connection.current.send(message);
    else console.warn("WebSocket: Cannot send message, not connected");
  }, []);

  const reconnect = useCallback(() => {
    connection.current?.reconnect();
  }, []);

  return { isConnected, send, reconnect };
}
