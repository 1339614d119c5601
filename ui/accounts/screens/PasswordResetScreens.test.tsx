import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderAccountScreen } from "../../testing/renderAccountScreen";
import { shownLocation } from "../../testing/renderAt";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";

vi.mock("../../core/pageLocation");

afterEach(() => {
  vi.useRealTimers();
});

function fill(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}
const click = (name: string) => {
  fireEvent.click(screen.getByRole("button", { name }));
};

describe("forgot password", () => {
  it("shows the same sent view for any address the backend accepts", async () => {
    const send = vi.spyOn(apiClient, "forgotPassword").mockResolvedValue();
    renderAccountScreen("/forgot-password");
    fill("Email", "nobody@example.com");
    click("Send Reset Link");
    expect(await screen.findByText("Check Your Email")).toBeTruthy();
    expect(screen.getByText("nobody@example.com").tagName).toBe("STRONG");
    expect(send).toHaveBeenCalledWith("nobody@example.com");
    click("Back to Sign In");
    expect(shownLocation()).toBe("/signin");
  });

  it.each([
    [
      new ApiRequestError("Bad", 400, { email: ["Enter a valid address."] }),
      "Enter a valid address.",
    ],
    [
      new ApiRequestError("Too many requests", 429, { detail: "Too many requests" }),
      "Too many requests",
    ],
    [new Error(""), "An error occurred. Please try again."],
  ])("reports a failure (%s)", async (failure, text) => {
    vi.spyOn(apiClient, "forgotPassword").mockRejectedValue(failure);
    renderAccountScreen("/forgot-password");
    fill("Email", "ada@example.com");
    click("Send Reset Link");
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Send Reset Link" })).toHaveProperty(
      "disabled",
      false,
    );
  });
});

describe("reset password", () => {
  function fillPasswords(password: string, confirmation: string) {
    fill("New Password", password);
    fill("Confirm New Password", confirmation);
    click("Reset Password");
  }

  it("sends the route's token and goes to the sign-in 2 s after success", async () => {
    vi.useFakeTimers();
    const reset = vi.spyOn(apiClient, "resetPassword").mockResolvedValue();
    renderAccountScreen("/reset-password/tok123");
    fillPasswords("12345678", "12345678");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(reset).toHaveBeenCalledWith("tok123", "12345678", "12345678");
    expect(screen.getByText("Password Reset Successful")).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1_999);
    });
    expect(shownLocation()).toBe("/reset-password/tok123");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(shownLocation()).toBe("/signin");
  });

  it("checks both fields locally, and sends an empty token without one in the route", async () => {
    const reset = vi.spyOn(apiClient, "resetPassword").mockResolvedValue();
    renderAccountScreen("/reset-password");
    fillPasswords("short", "other");
    expect(screen.getByText("Password must be at least 8 characters")).toBeTruthy();
    expect(screen.getByText("Passwords do not match")).toBeTruthy();
    expect(reset).not.toHaveBeenCalled();
    fillPasswords("12345678", "12345678");
    await waitFor(() => {
      expect(reset).toHaveBeenCalledWith("", "12345678", "12345678");
    });
  });

  it("puts field errors under the fields and keeps the token's message in the banner", async () => {
    vi.spyOn(apiClient, "resetPassword").mockRejectedValue(
      new ApiRequestError("Invalid", 400, {
        token: ["Invalid or expired reset link."],
        new_password: ["Too common."],
      }),
    );
    renderAccountScreen("/reset-password/old");
    fillPasswords("12345678", "12345678");
    expect(await screen.findByText("Too common.")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("Invalid or expired reset link.");
  });

  it("shows a token failure without field errors in the banner", async () => {
    vi.spyOn(apiClient, "resetPassword").mockRejectedValue(
      new ApiRequestError("Invalid or expired reset link.", 400, {
        token: ["Invalid or expired reset link."],
      }),
    );
    renderAccountScreen("/reset-password/old");
    fillPasswords("12345678", "12345678");
    expect((await screen.findByRole("alert")).textContent).toBe("Invalid or expired reset link.");
  });
});
