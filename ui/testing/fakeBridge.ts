import { vi } from "vitest";
import type { CredentialName, HourloomBridge, StoredShellTokens } from "../core/shell";

export interface FakeBridge extends HourloomBridge {
  /** What the credential store holds now. */
  store: Map<CredentialName, string>;
}

/** Puts a stand-in for the desktop shell's bridge on the page. */
export function installBridge(
  options: {
    tokens?: StoredShellTokens | null;
    backendOrigin?: string;
    failWrites?: boolean;
  } = {},
): FakeBridge {
  const store = new Map<CredentialName, string>();
  const tokens =
    options.tokens === undefined ? { access_token: null, refresh_token: null } : options.tokens;
  if (tokens?.access_token) store.set("access_token", tokens.access_token);
  if (tokens?.refresh_token) store.set("refresh_token", tokens.refresh_token);
  const write = (change: () => void) => {
    if (options.failWrites) return Promise.reject(new Error("keyring locked"));
    change();
    return Promise.resolve();
  };
  const bridge: FakeBridge = {
    store,
    invoke: vi.fn(() => Promise.resolve(null)),
    listen: vi.fn(() => Promise.resolve(() => undefined)),
    window: {
      setFullscreen: vi.fn(() => Promise.resolve()),
      setTheme: vi.fn(() => Promise.resolve()),
    },
    credentials: {
      get: vi.fn((name: CredentialName) => Promise.resolve(store.get(name) ?? null)),
      set: vi.fn((name: CredentialName, value: string) => write(() => store.set(name, value))),
      delete: vi.fn((name: CredentialName) => write(() => store.delete(name))),
    },
    config: {
      backendOrigin: options.backendOrigin ?? "http://127.0.0.1:21850",
      tokens,
    },
  };
  window.__HOURLOOM__ = bridge;
  return bridge;
}
