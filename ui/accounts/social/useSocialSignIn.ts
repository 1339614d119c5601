import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { AuthResult } from "../../core/records";
import { invoke, listen } from "../../core/shell";
import { TokenStorage } from "../../core/storage/tokenStorage";
import { useAuth } from "../../core/session/useAuth";
import { type SocialDeps, failureText } from "./socialFlows";

export interface SocialButtonProps {
  onSuccess?: () => void;
  onError?: (message: string) => void;
}

interface Road {
  run(deps: SocialDeps): Promise<AuthResult>;
  logLabel: string;
  fallback: string;
  /** Failures that mean the user stopped: nothing is reported. */
  silent(text: string): boolean;
}

/** One sign-in at a time per button; the busy flag spans the whole road, shell waits included. */
export function useSocialSignIn(road: Road, { onSuccess, onError }: SocialButtonProps) {
  const { loginWithGoogleCode, loginWithAppleCode } = useAuth();
  const navigate = useNavigate();
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const start = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await road.run({ invoke, listen, loginWithGoogleCode, loginWithAppleCode });
      if (onSuccess) {
        onSuccess();
      } else {
        void navigate(TokenStorage.getUser()?.onboarding_completed ? "/track" : "/onboarding");
      }
    } catch (error) {
      console.error(road.logLabel, error);
      const text = failureText(error);
      if (!road.silent(text))
        onError?.(error instanceof Error ? error.message || road.fallback : road.fallback);
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, [road, onSuccess, onError, loginWithGoogleCode, loginWithAppleCode, navigate]);

  return { busy, start };
}
