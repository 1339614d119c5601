import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { apiClient } from "../api/apiClient";
import { SESSION_EXPIRED_EVENT } from "../api/apiTransport";
import { failureText } from "../api/failures";
import { computerTimezone } from "../api/timezone";
import { loadPageLocation } from "../pageLocation";
import type { AuthResult, User } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { useDataStore } from "../store/dataStore";
import {
  AuthContext,
  initialAuthState,
  signedOutState,
  type AuthContextValue,
  type AuthState,
} from "./authContext";
import { restoreSession } from "./restoreSession";

export function AuthProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<AuthState>(initialAuthState);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    const applyProfile = (user: User) => {
      setState((current) => (current.isAuthenticated ? { ...current, user } : current));
    };
    restoreSession(applyProfile)
      .then(setState)
      .catch((error: unknown) => {
        console.error("Auth initialization error:", error);
        setState((current) => ({ ...current, isInitializing: false }));
      });
  }, []);

  useEffect(() => {
    const onSessionExpired = () => {
      useDataStore.getState().clearCache();
      setState(signedOutState);
      loadPageLocation("/signin");
    };
    window.addEventListener(SESSION_EXPIRED_EVENT, onSessionExpired);
    return () => {
      window.removeEventListener(SESSION_EXPIRED_EVENT, onSessionExpired);
    };
  }, []);

  // The six sign-in operations share one shape; only the stored session is written on success.
  const signIn = useCallback(
    async (fallback: string, call: () => Promise<AuthResult>): Promise<AuthResult> => {
      setState((current) => ({ ...current, isLoading: true, error: null }));
      try {
        const result = await call();
        const social = result.social_account ?? null;
        TokenStorage.setTokens(result.tokens.access, result.tokens.refresh);
        TokenStorage.setUser(result.user);
        if (social) TokenStorage.setSocialAccount(social);
        setState({
          user: result.user,
          tokens: { access: result.tokens.access, refresh: result.tokens.refresh },
          socialAccount: social,
          isAuthenticated: true,
          isInitializing: false,
          isLoading: false,
          error: null,
        });
        return result;
      } catch (error) {
        setState((current) => ({
          ...current,
          isLoading: false,
          error: failureText(error, fallback),
        }));
        throw error;
      }
    },
    [],
  );

  const logout = useCallback(async () => {
    try {
      await apiClient.logout();
    } catch (error) {
      console.error("Logout error:", error);
    }
    TokenStorage.clearTokens();
    useDataStore.getState().clearCache();
    setState(signedOutState);
  }, []);

  const refreshToken = useCallback(async () => {
    try {
      if (!(await apiClient.refreshToken())) {
        await logout();
        return false;
      }
      const access = TokenStorage.getAccessToken();
      if (access && TokenStorage.getUser()) {
        const refresh = TokenStorage.getRefreshToken() ?? "";
        setState((current) => ({ ...current, tokens: { access, refresh }, isAuthenticated: true }));
      }
      return true;
    } catch (error) {
      console.error("Token refresh error:", error);
      await logout();
      return false;
    }
  }, [logout]);

  const updateUser = useCallback((user: User) => {
    TokenStorage.setUser(user);
    setState((current) => ({ ...current, user }));
  }, []);

  const clearError = useCallback(() => {
    setState((current) => ({ ...current, error: null }));
  }, []);

  const value = useMemo<AuthContextValue>(
    () => ({
      ...state,
      login: (email, password) =>
        signIn("Login failed", () => apiClient.login({ email, password })),
      signup: (email, password, passwordConfirm, turnstileToken, timezone) =>
        signIn("Signup failed", () =>
          apiClient.signup({
            email,
            password,
            password_confirm: passwordConfirm,
            turnstile_token: turnstileToken,
            timezone,
          }),
        ),
      loginWithGoogle: (idToken) =>
        signIn("Google login failed", () => apiClient.googleLogin(idToken, computerTimezone())),
      loginWithGoogleCode: (code, redirectUri, codeVerifier) =>
        signIn("Google login failed", () =>
          apiClient.googleLoginWithCode(code, redirectUri, computerTimezone(), codeVerifier),
        ),
      loginWithApple: (identityToken, firstName, lastName) =>
        signIn("Apple login failed", () =>
          apiClient.appleLogin(identityToken, firstName, lastName, computerTimezone()),
        ),
      loginWithAppleCode: (code, redirectUri, clientId) =>
        signIn("Apple login failed", () =>
          apiClient.appleLoginWithCode(code, redirectUri, clientId, computerTimezone()),
        ),
      logout,
      refreshToken,
      clearError,
      updateUser,
    }),
    [state, signIn, logout, refreshToken, clearError, updateUser],
  );

  return <AuthContext value={value}>{children}</AuthContext>;
}
