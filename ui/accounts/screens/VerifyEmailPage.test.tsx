import { screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { renderAccountScreen } from "../../testing/renderAccountScreen";
import { shownLocation } from "../../testing/renderAt";
import { storeSignedInUser, user } from "../../testing/users";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";
import { TokenStorage } from "../../core/storage/tokenStorage";

vi.mock("../../core/pageLocation");

describe("e-mail verification", () => {
  it("waits without a token and sends nothing", () => {
    const verify = vi.spyOn(apiClient, "verifyEmail");
    renderAccountScreen("/verify-email");
    expect(screen.getByText("Verifying your email address...")).toBeTruthy();
    expect(verify).not.toHaveBeenCalled();
  });

  it("puts the title and the status line above the card", () => {
    renderAccountScreen("/verify-email");
    const title = screen.getByRole("heading", { name: "Email Verification" });
    const status = screen.getByText("Please wait while we verify your email address...");
    const card = screen.getByRole("heading", { name: "Verifying Email..." }).closest("[data-card]");
    expect(card).not.toBeNull();
    for (const above of [title, status]) {
      expect(card?.contains(above)).toBe(false);
      expect(above.compareDocumentPosition(card as Node) & Node.DOCUMENT_POSITION_FOLLOWING).toBe(
        Node.DOCUMENT_POSITION_FOLLOWING,
      );
    }
  });

  it("verifies once, takes the token out of the address and offers the sign-in", async () => {
    const verify = vi.spyOn(apiClient, "verifyEmail").mockResolvedValue({
      message: "Email verified successfully.",
      user: user({ email: "new@example.com" }),
    });
    renderAccountScreen("/verify-email/tok");
    expect(await screen.findByText("Email Verified!")).toBeTruthy();
    expect(screen.getByText("Email verified successfully.")).toBeTruthy();
    expect(screen.getByText("new@example.com")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Continue to Sign In" })).toBeTruthy();
    await waitFor(() => {
      expect(shownLocation()).toBe("/verify-email");
    });
    expect(verify).toHaveBeenCalledOnce();
  });

  it("refreshes a signed-in user's profile", async () => {
    const stored = storeSignedInUser({ is_email_verified: false });
    vi.spyOn(apiClient, "verifyEmail").mockResolvedValue({
      message: "Email verified successfully.",
    });
    vi.spyOn(apiClient, "getProfile").mockResolvedValue({ ...stored, is_email_verified: true });
    renderAccountScreen("/verify-email/tok");
    expect(await screen.findByRole("button", { name: "Go to Dashboard" })).toBeTruthy();
    await waitFor(() => {
      expect(TokenStorage.getUser()?.is_email_verified).toBe(true);
    });
  });

  it.each([
    [{ message: "Link already used" }, "Link already used"],
    [{ message: "" }, "Email verification failed. The link may be invalid or expired."],
  ])("treats an answer without success words as a failure (%j)", async (answer, text) => {
    vi.spyOn(apiClient, "verifyEmail").mockResolvedValue(answer);
    renderAccountScreen("/verify-email/tok");
    expect(await screen.findByText("Verification Failed")).toBeTruthy();
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Try Signing Up Again" })).toBeTruthy();
  });

  it("shows a refused request's message", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(apiClient, "verifyEmail").mockRejectedValue(
      new ApiRequestError("Invalid or expired verification link.", 400),
    );
    renderAccountScreen("/verify-email/tok");
    expect(await screen.findByText("Invalid or expired verification link.")).toBeTruthy();
    expect(shownLocation()).toBe("/verify-email/tok");
  });
});
