import { createContext } from "react";
import type { AuthResult, SocialAccount, TokenPair, User } from "../records";

export interface AuthState {
  user: User | null;
  tokens: TokenPair | null;
  socialAccount: SocialAccount | null;
  isAuthenticated: boolean;
  /** True from start until the stored session has been examined once. */
  isInitializing: boolean;
  /** True while a sign-in or sign-up request is under way. */
  isLoading: boolean;
  /** Message of the last failed sign-in or sign-up. */
  error: string | null;
}

interface AuthOperations {
  login: (email: string, password: string) => Promise<AuthResult>;
  signup: (
    email: string,
    password: string,
    passwordConfirm: string,
    turnstileToken: string,
    timezone: string,
  ) => Promise<AuthResult>;
  loginWithGoogle: (idToken: string) => Promise<AuthResult>;
  loginWithGoogleCode: (
    code: string,
    redirectUri: string,
    codeVerifier?: string,
  ) => Promise<AuthResult>;
  loginWithApple: (
    identityToken: string,
    firstName: string,
    lastName: string,
  ) => Promise<AuthResult>;
  loginWithAppleCode: (code: string, redirectUri: string, clientId: string) => Promise<AuthResult>;
  logout: () => Promise<void>;
  refreshToken: () => Promise<boolean>;
  clearError: () => void;
  updateUser: (user: User) => void;
}

export type AuthContextValue = AuthState & AuthOperations;

export const initialAuthState: AuthState = {
  user: null,
  tokens: null,
  socialAccount: null,
  isAuthenticated: false,
  isInitializing: true,
  isLoading: false,
  error: null,
};

export const signedOutState: AuthState = { ...initialAuthState, isInitializing: false };

export const AuthContext = createContext<AuthContextValue | null>(null);
