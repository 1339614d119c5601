import type { AuthResult } from "../../core/records";
import type { ShellEvent } from "../../core/shell";
import { appleAuthorizationUrl, googleAuthorizationUrl } from "./authorizationUrls";
import { createPkce, randomUrlSafe } from "./oauthValues";
import {
  BUILD_SOCIAL_SETTINGS,
  appleUnavailable,
  googleUnavailable,
  type SocialSettings,
} from "./socialSettings";

/** What the flows need from the shell and the session; tests pass stand-ins. */
export interface SocialDeps {
  invoke(cmd: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (e: ShellEvent) => void): Promise<() => void>;
  loginWithGoogleCode(
    code: string,
    redirectUri: string,
    codeVerifier?: string,
  ): Promise<AuthResult>;
  loginWithAppleCode(code: string, redirectUri: string, clientId: string): Promise<AuthResult>;
}

interface OAuthCallbackResult {
  code: string;
  redirect_uri: string;
}

function isPort(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) > 0 && (value as number) < 65536;
}

/** The default browser signs in; the shell's loopback server catches the redirect. */
export async function googleSignIn(
  deps: SocialDeps,
  settings: SocialSettings = BUILD_SOCIAL_SETTINGS,
): Promise<AuthResult> {
  const unavailable = googleUnavailable(settings);
  if (unavailable !== null) throw new Error(unavailable);
  const port = await deps.invoke("start_oauth_server");
  // Without a port there is no redirect address for the provider to come back to.
  if (!isPort(port)) throw new Error(`No loopback port for the sign-in redirect: ${String(port)}`);
  const state = randomUrlSafe(16);
  const pkce = await createPkce();
  await deps.invoke("open_url", {
    url: googleAuthorizationUrl(settings, port, state, pkce.challenge),
  });
  const result = (await deps.invoke("wait_for_oauth_callback", { state })) as OAuthCallbackResult;
  return deps.loginWithGoogleCode(result.code, result.redirect_uri, pkce.verifier);
}

const WEBVIEW_CALLBACK_EVENT = "oauth-webview-callback";
/** Sent by the shell when the sign-in window is closed without a redirect. */
const WEBVIEW_CLOSED_EVENT = "oauth-webview-closed";
const APPLE_WINDOW_LABEL = "apple-auth";

// The code from the redirect address, or the failure it carries.
function codeFromRedirect(payload: unknown): string {
  let address: URL;
  try {
    address = new URL(String(payload));
  } catch {
    throw new Error("Failed to parse Apple OAuth callback");
  }
  const error = address.searchParams.get("error");
  if (error !== null) throw new Error(`Apple sign-in error: ${error}`);
  const code = address.searchParams.get("code");
  if (code === null) throw new Error("No authorization code received from Apple");
  return code;
}

/** A window of the program shows Apple's pages; the shell hands over the redirect as an event. */
export async function appleSignIn(
  deps: SocialDeps,
  settings: SocialSettings = BUILD_SOCIAL_SETTINGS,
): Promise<AuthResult> {
  const unavailable = appleUnavailable(settings);
  if (unavailable !== null) throw new Error(unavailable);
  const unlisteners: Promise<() => void>[] = [];
  const stopListening = () => {
    for (const pending of unlisteners)
      void pending.then((unlisten) => {
        unlisten();
      });
  };
  const code = new Promise<string>((resolve, reject) => {
    let settled = false;
    const settle = (outcome: () => void) => {
      if (settled) return;
      settled = true;
      stopListening();
      outcome();
    };
    unlisteners.push(
      deps.listen(WEBVIEW_CALLBACK_EVENT, (event) => {
        settle(() => {
          try {
            resolve(codeFromRedirect(event.payload));
          } catch (error) {
            reject(error instanceof Error ? error : new Error(String(error)));
          }
        });
      }),
      deps.listen(WEBVIEW_CLOSED_EVENT, (event) => {
        if (event.payload !== APPLE_WINDOW_LABEL) return;
        settle(() => {
          reject(new Error("Apple sign-in was cancelled"));
        });
      }),
    );
    deps
      .invoke("open_oauth_webview", {
        url: appleAuthorizationUrl(settings),
        redirectPrefix: settings.publicWebOrigin,
        label: APPLE_WINDOW_LABEL,
        title: "Sign in with Apple",
      })
      .catch((error: unknown) => {
        settle(() => {
          reject(new Error(`Failed to open Apple auth window: ${failureText(error)}`));
        });
      });
  });
  return deps.loginWithAppleCode(await code, settings.publicWebOrigin, settings.appleServiceId);
}

/** Shell failures arrive as plain texts, everything else as errors. */
export function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
