import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../../api/apiClient";
import { ToastProvider } from "../toast/ToastProvider";
import { RESEND_COOLDOWN_KEY } from "./cooldown";
import { ResendVerificationProvider } from "./ResendVerificationProvider";
import { useResendVerification } from "./resendVerificationContext";

const wrapper = ({ children }: { children: ReactNode }) => (
  <ToastProvider>
    <ResendVerificationProvider>{children}</ResendVerificationProvider>
  </ToastProvider>
);

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2024-03-05T12:00:00Z") });
});

afterEach(() => {
  vi.useRealTimers();
});

const notices = () => Array.from(document.querySelectorAll("[role=alert]"), (n) => n.textContent);

describe("resending the verification mail", () => {
  it("starts a 60 s cool-down that survives a restart of the program", async () => {
    const send = vi.spyOn(apiClient, "resendVerificationEmail").mockResolvedValue();
    const first = renderHook(() => useResendVerification(), { wrapper });
    await act(async () => {
      await first.result.current.resendVerificationEmail("ada@example.com");
    });
    expect(send).toHaveBeenCalledWith("ada@example.com");
    expect(notices()).toContain("Verification email sent! Please check your inbox.");
    expect(first.result.current).toMatchObject({ resendCooldown: 60, canResend: false });
    expect(localStorage.getItem(RESEND_COOLDOWN_KEY)).toBe(String(Date.now() + 60_000));

    // A second request during the cool-down sends nothing.
    await act(async () => {
      await first.result.current.resendVerificationEmail("ada@example.com");
    });
    expect(send).toHaveBeenCalledOnce();

    first.unmount();
    vi.advanceTimersByTime(20_000);
    const restarted = renderHook(() => useResendVerification(), { wrapper });
    expect(restarted.result.current.resendCooldown).toBe(40);
    for (let second = 0; second < 40; second += 1) {
      act(() => {
        vi.advanceTimersByTime(1_000);
      });
    }
    expect(restarted.result.current).toMatchObject({ resendCooldown: 0, canResend: true });
    expect(localStorage.getItem(RESEND_COOLDOWN_KEY)).toBeNull();
  });

  it("removes a cool-down that ended while the program was closed", () => {
    localStorage.setItem(RESEND_COOLDOWN_KEY, String(Date.now() - 1));
    const { result } = renderHook(() => useResendVerification(), { wrapper });
    expect(result.current.resendCooldown).toBe(0);
    expect(localStorage.getItem(RESEND_COOLDOWN_KEY)).toBeNull();
  });

  it("reports a failure as a notice and starts no cool-down", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "resendVerificationEmail").mockRejectedValue(new Error(""));
    const { result } = renderHook(() => useResendVerification(), { wrapper });
    await act(async () => {
      await result.current.resendVerificationEmail("ada@example.com");
    });
    expect(notices()).toContain("Failed to send verification email. Please try again.");
    expect(result.current).toMatchObject({ resendCooldown: 0, resendLoading: false });
  });
});
