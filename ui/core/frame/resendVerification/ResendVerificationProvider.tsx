import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { apiClient } from "../../api/apiClient";
import { failureText } from "../../api/failures";
import { useToast } from "../toast/useToast";
import { RESEND_COOLDOWN_KEY, RESEND_COOLDOWN_MS, storedCooldownSeconds } from "./cooldown";
import {
  ResendVerificationContext,
  type ResendVerificationValue,
} from "./resendVerificationContext";

/** Sends the verification mail again, at most once a minute; the wait survives a restart. */
export function ResendVerificationProvider({ children }: { children: ReactNode }) {
  const { showToast } = useToast();
  const [cooldown, setCooldown] = useState(() => storedCooldownSeconds());
  const [loading, setLoading] = useState(false);
  const sending = useRef(false);

  useEffect(() => {
    if (cooldown <= 0) {
      localStorage.removeItem(RESEND_COOLDOWN_KEY);
      return;
    }
    const timer = setTimeout(() => {
      setCooldown((left) => Math.max(0, left - 1));
    }, 1000);
    return () => {
      clearTimeout(timer);
    };
  }, [cooldown]);

  const resendVerificationEmail = useCallback(
    async (email: string) => {
      if (!email || cooldown > 0 || sending.current) return;
      sending.current = true;
      setLoading(true);
      try {
        await apiClient.resendVerificationEmail(email);
        showToast("Verification email sent! Please check your inbox.", "success");
        localStorage.setItem(RESEND_COOLDOWN_KEY, String(Date.now() + RESEND_COOLDOWN_MS));
        setCooldown(RESEND_COOLDOWN_MS / 1000);
      } catch (error) {
        console.error("Failed to resend verification email:", error);
        showToast(
          failureText(error, "Failed to send verification email. Please try again."),
          "error",
        );
      } finally {
        sending.current = false;
        setLoading(false);
      }
    },
    [cooldown, showToast],
  );

  const value = useMemo<ResendVerificationValue>(
    () => ({
      resendLoading: loading,
      resendCooldown: cooldown,
      canResend: cooldown === 0 && !loading,
      resendVerificationEmail,
    }),
    [loading, cooldown, resendVerificationEmail],
  );
  return <ResendVerificationContext value={value}>{children}</ResendVerificationContext>;
}
