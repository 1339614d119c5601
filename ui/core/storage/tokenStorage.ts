import type { SocialAccount, User } from "../records";
import { isDesktopShell, shellConfig, shellCredentials, type CredentialName } from "../shell";
import { decodeToken, isTokenExpired } from "./tokenPayload";

// Inside the desktop shell the two tokens live in the system credential store. The shell reads
// them before the page loads, so reads are served from memory and writes go to both.
// Outside the shell (the web build, tests) they stay in local storage.

const ACCESS_TOKEN_KEY = "access_token";
const REFRESH_TOKEN_KEY = "refresh_token";
const USER_KEY = "user_data";
const SOCIAL_ACCOUNT_KEY = "social_account";

type Tokens = Record<CredentialName, string | null>;

let shellTokens: Tokens | null = null;
/** Ends when every credential-store write made so far has ended, failed ones included. */
let pendingWrites: Promise<void> = Promise.resolve();

function writeCredential(name: CredentialName, value: string | null): void {
  // A failed write keeps the token in memory for this run; it is just not kept across restarts.
  const write = value === null ? shellCredentials.delete(name) : shellCredentials.set(name, value);
  const ended = write.catch((error: unknown) => {
    console.error(`Failed to update the credential store (${name}):`, error);
  });
  pendingWrites = Promise.all([pendingWrites, ended]).then(() => undefined);
}

function loadShellTokens(): Tokens {
  const stored = shellConfig()?.tokens ?? null;
  const tokens: Tokens = {
    access_token: stored?.access_token ?? null,
    refresh_token: stored?.refresh_token ?? null,
  };
  // Earlier installations kept the tokens in local storage: move them into the credential store.
  for (const name of [ACCESS_TOKEN_KEY, REFRESH_TOKEN_KEY] as const) {
    const legacy = localStorage.getItem(name);
    if (legacy === null) continue;
    if (tokens[name] === null && legacy !== "") {
      tokens[name] = legacy;
      writeCredential(name, legacy);
    }
    localStorage.removeItem(name);
  }
  return tokens;
}

function memory(): Tokens {
  shellTokens ??= loadShellTokens();
  return shellTokens;
}

function readToken(name: CredentialName): string | null {
  if (isDesktopShell()) return memory()[name];
  return localStorage.getItem(name);
}

function writeToken(name: CredentialName, value: string | null): void {
  if (isDesktopShell()) {
    memory()[name] = value;
    writeCredential(name, value);
  } else if (value === null) {
    localStorage.removeItem(name);
  } else {
    localStorage.setItem(name, value);
  }
}

function readRecord(key: string): unknown {
  const text = localStorage.getItem(key);
  if (text === null || text === "") return null;
  // Text that is not JSON throws on purpose: the session start treats it as a failed start.
  return JSON.parse(text) as unknown;
}

export const TokenStorage = {
  ACCESS_TOKEN_KEY,
  REFRESH_TOKEN_KEY,
  USER_KEY,
  SOCIAL_ACCOUNT_KEY,

  /** Reads the stored tokens into memory; runs by itself on first use, and again when called. */
  load(): void {
    shellTokens = isDesktopShell() ? loadShellTokens() : null;
  },

  setTokens(access: string, refresh: string): void {
    writeToken(ACCESS_TOKEN_KEY, access);
    writeToken(REFRESH_TOKEN_KEY, refresh);
  },

  getAccessToken(): string | null {
    return readToken(ACCESS_TOKEN_KEY);
  },

  getRefreshToken(): string | null {
    return readToken(REFRESH_TOKEN_KEY);
  },

  clearTokens(): void {
    writeToken(ACCESS_TOKEN_KEY, null);
    writeToken(REFRESH_TOKEN_KEY, null);
    localStorage.removeItem(USER_KEY);
    localStorage.removeItem(SOCIAL_ACCOUNT_KEY);
  },

  /**
   * Resolves once the credential store has taken (or refused) every write made so far. A page
   * that is about to load anew waits for it, or the shell could still hand the next page a
   * token this one has just removed.
   */
  settled(): Promise<void> {
    return pendingWrites;
  },

  setUser(user: User): void {
    localStorage.setItem(USER_KEY, JSON.stringify(user));
  },

  getUser(): User | null {
    return readRecord(USER_KEY) as User | null;
  },

  setSocialAccount(account: SocialAccount): void {
    localStorage.setItem(SOCIAL_ACCOUNT_KEY, JSON.stringify(account));
  },

  getSocialAccount(): SocialAccount | null {
    return readRecord(SOCIAL_ACCOUNT_KEY) as SocialAccount | null;
  },

  decodeToken,
  isTokenExpired,
};
