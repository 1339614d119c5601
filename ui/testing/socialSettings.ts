import type { SocialSettings } from "../accounts/social/socialSettings";

/** A build with both providers set up. */
export const CONFIGURED_SOCIAL: SocialSettings = {
  googleClientId: "1234.apps.googleusercontent.com",
  googleAuthUrl: "https://accounts.google.com/o/oauth2/v2/auth",
  appleServiceId: "app.hourloom.signin",
  appleAuthUrl: "https://appleid.apple.com/auth/authorize",
  publicWebOrigin: "https://hourloom.example",
};
