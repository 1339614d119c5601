// The desktop shell puts `window.__HOURLOOM__` into the page before any of our scripts run.
// Everything native goes through this one object; outside the shell it is absent.

export type CredentialName = "access_token" | "refresh_token";

export interface StoredShellTokens {
  access_token: string | null;
  refresh_token: string | null;
}

export interface ShellConfig {
  /** Effective backend origin, without a trailing "/". */
  backendOrigin: string;
  /** Read from the credential store before the page loaded; null when the store could not be read. */
  tokens: StoredShellTokens | null;
}

export interface ShellEvent {
  event: string;
  payload: unknown;
}

export interface HourloomBridge {
  /** Rejects with the failure text itself (a plain string). */
  invoke(cmd: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (e: ShellEvent) => void): Promise<() => void>;
  window: {
    setFullscreen(on: boolean): Promise<void>;
    setTheme(theme: "light" | "dark" | null): Promise<void>;
  };
  credentials: {
    get(name: CredentialName): Promise<string | null>;
    set(name: CredentialName, value: string): Promise<void>;
    delete(name: CredentialName): Promise<void>;
  };
  config: ShellConfig;
}

declare global {
  interface Window {
    __HOURLOOM__?: HourloomBridge;
  }
}

function bridge(): HourloomBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__HOURLOOM__;
}

function requireBridge(): HourloomBridge {
  const found = bridge();
  if (!found) throw new Error("Not running inside the desktop shell");
  return found;
}

export function isDesktopShell(): boolean {
  return bridge() !== undefined;
}

export function shellConfig(): ShellConfig | null {
  return bridge()?.config ?? null;
}

/** Inside the shell, the credential store could not be read: what is written to it is not kept. */
export function credentialStoreUnavailable(): boolean {
  const config = shellConfig();
  return config !== null && config.tokens === null;
}

export function invoke(cmd: string, args?: object): Promise<unknown> {
  return requireBridge().invoke(cmd, args);
}

export function listen(event: string, handler: (e: ShellEvent) => void): Promise<() => void> {
  return requireBridge().listen(event, handler);
}

export const shellWindow = {
  setFullscreen(on: boolean): Promise<void> {
    return requireBridge().window.setFullscreen(on);
  },
  setTheme(theme: "light" | "dark" | null): Promise<void> {
    return requireBridge().window.setTheme(theme);
  },
};

export const shellCredentials = {
  get(name: CredentialName): Promise<string | null> {
    return requireBridge().credentials.get(name);
  },
  set(name: CredentialName, value: string): Promise<void> {
    return requireBridge().credentials.set(name, value);
  },
  delete(name: CredentialName): Promise<void> {
    return requireBridge().credentials.delete(name);
  },
};
