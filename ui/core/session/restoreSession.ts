import { apiClient } from "../api/apiClient";
import { isSessionExpiredError } from "../api/errors";
import type { SocialAccount, User } from "../records";
import { TokenStorage } from "../storage/tokenStorage";
import { signedOutState, type AuthState } from "./authContext";

/** Fetches the profile and stores it; null when that failed or the session ended meanwhile. */
async function refreshStoredProfile(): Promise<User | null> {
  try {
    const user = await apiClient.getProfile();
    // A sign-out while the answer was on its way must not bring the user back.
    if (!TokenStorage.getAccessToken()) return null;
    TokenStorage.setUser(user);
    return user;
  } catch (error) {
    if (!isSessionExpiredError(error)) console.error("Failed to refresh profile:", error);
    return null;
  }
}

function signedIn(
  user: User,
  socialAccount: SocialAccount | null,
  access: string,
  refresh: string | null,
): AuthState {
  return {
    user,
    tokens: { access, refresh: refresh ?? "" },
    socialAccount,
    isAuthenticated: true,
    isInitializing: false,
    isLoading: false,
    error: null,
  };
}

/**
 * The first look at the stored session. An unexpired one is restored without waiting for the
 * backend (its profile is refreshed afterwards through `onProfile`); an expired one is refreshed
 * first; anything else is cleared. Throws when the stored records cannot be read.
 */
export async function restoreSession(onProfile: (user: User) => void): Promise<AuthState> {
  const access = TokenStorage.getAccessToken();
  const refresh = TokenStorage.getRefreshToken();
  const user = TokenStorage.getUser();
  const socialAccount = TokenStorage.getSocialAccount();

  if (access && user && !TokenStorage.isTokenExpired(access)) {
    void refreshStoredProfile().then((profile) => {
      if (profile) onProfile(profile);
    });
    return signedIn(user, socialAccount, access, refresh);
  }

  if (access && refresh && user) {
    if (await apiClient.refreshToken()) {
      const profile = await refreshStoredProfile();
      const newAccess = TokenStorage.getAccessToken();
      if (newAccess) {
        const newRefresh = TokenStorage.getRefreshToken() ?? refresh;
        return signedIn(profile ?? user, socialAccount, newAccess, newRefresh);
      }
    }
  }

  TokenStorage.clearTokens();
  return signedOutState;
}
