import {
  APPLE_AUTH_URL,
  APPLE_SERVICE_ID,
  GOOGLE_AUTH_URL,
  GOOGLE_CLIENT_ID,
  PUBLIC_WEB_ORIGIN,
} from "../../core/settings";

/** The loopback address the shell listens on for Google's redirect: no path, no trailing "/". */
export function googleRedirectUri(port: number): string {
  return `http://localhost:${port}`;
}

export function googleAuthorizationUrl(port: number, state: string, codeChallenge: string): string {
  const query = new URLSearchParams({
    client_id: GOOGLE_CLIENT_ID,
    redirect_uri: googleRedirectUri(port),
    response_type: "code",
    scope: "openid email profile",
    prompt: "select_account",
    access_type: "offline",
    state,
    code_challenge: codeChallenge,
    code_challenge_method: "S256",
  });
  return `${GOOGLE_AUTH_URL}?${query.toString()}`;
}

export function appleAuthorizationUrl(): string {
  const query = new URLSearchParams({
    client_id: APPLE_SERVICE_ID,
    redirect_uri: PUBLIC_WEB_ORIGIN,
    response_type: "code",
    response_mode: "query",
  });
  return `${APPLE_AUTH_URL}?${query.toString()}`;
}
