import type { SocialSettings } from "./socialSettings";

/** The loopback address the shell listens on for Google's redirect: no path, no trailing "/". */
function googleRedirectUri(port: number): string {
  return `http://localhost:${port}`;
}

export function googleAuthorizationUrl(
  settings: SocialSettings,
  port: number,
  state: string,
  codeChallenge: string,
): string {
  const query = new URLSearchParams({
    client_id: settings.googleClientId,
    redirect_uri: googleRedirectUri(port),
    response_type: "code",
    scope: "openid email profile",
    prompt: "select_account",
    access_type: "offline",
    state,
    code_challenge: codeChallenge,
    code_challenge_method: "S256",
  });
  return `${settings.googleAuthUrl}?${query.toString()}`;
}

export function appleAuthorizationUrl(settings: SocialSettings): string {
  const query = new URLSearchParams({
    client_id: settings.appleServiceId,
    redirect_uri: settings.publicWebOrigin,
    response_type: "code",
    response_mode: "query",
  });
  return `${settings.appleAuthUrl}?${query.toString()}`;
}
