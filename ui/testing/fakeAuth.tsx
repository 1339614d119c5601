import type { ReactNode } from "react";
import { vi } from "vitest";
import { AuthContext, initialAuthState, type AuthContextValue } from "../core/session/authContext";
import type { User } from "../core/records";

/** A session as a screen sees it, without the provider's requests; operations are spies. */
export function fakeAuth(
  user: User | null,
  fields: Partial<AuthContextValue> = {},
): AuthContextValue {
  const never = () => new Promise<never>(() => undefined);
  return {
    ...initialAuthState,
    isInitializing: false,
    user,
    isAuthenticated: user !== null,
    login: vi.fn(never),
    signup: vi.fn(never),
    loginWithGoogle: vi.fn(never),
    loginWithGoogleCode: vi.fn(never),
    loginWithApple: vi.fn(never),
    loginWithAppleCode: vi.fn(never),
    logout: vi.fn(() => Promise.resolve()),
    refreshToken: vi.fn(() => Promise.resolve(true)),
    clearError: vi.fn(),
    updateUser: vi.fn(),
    ...fields,
  };
}

export function FakeAuthProvider({
  value,
  children,
}: {
  value: AuthContextValue;
  children: ReactNode;
}) {
  return <AuthContext value={value}>{children}</AuthContext>;
}
