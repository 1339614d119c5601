import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { SessionExpiredError } from "../api/errors";
import { loadPageLocation } from "../pageLocation";
import { TokenStorage } from "../storage/tokenStorage";
import { ErrorBoundary } from "./ErrorBoundary";
import { GlobalErrorHandler } from "./GlobalErrorHandler";

vi.mock("../pageLocation");

function Broken(): never {
  throw new Error("drawing failed");
}

describe("ErrorBoundary", () => {
  it("replaces a failed screen and offers a fresh sign-in that drops the stored session", () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    TokenStorage.setTokens("access", "refresh");
    TokenStorage.setUser({
      email: "ada@example.com",
      is_email_verified: true,
      has_password: true,
      timezone: "UTC",
      onboarding_completed: true,
      activity_form_tour_completed: true,
    });
    render(
      <ErrorBoundary>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByText("Something went wrong")).toBeTruthy();
    expect(log).toHaveBeenCalledWith(
      "ErrorBoundary caught an error:",
      expect.any(Error),
      expect.anything(),
    );

    fireEvent.click(screen.getByRole("button", { name: "Sign In" }));
    expect(TokenStorage.getAccessToken()).toBeNull();
    expect(TokenStorage.getUser()).toBeNull();
    expect(loadPageLocation).toHaveBeenCalledWith("/signin");
  });
});

describe("GlobalErrorHandler", () => {
  function reject(reason: unknown): PromiseRejectionEvent {
    const event = new Event("unhandledrejection", { cancelable: true }) as PromiseRejectionEvent;
    Object.defineProperty(event, "reason", { value: reason });
    window.dispatchEvent(event);
    return event;
  }

  it("keeps an ended session out of the log and logs any other unhandled rejection", () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    render(
      <GlobalErrorHandler>
        <p>screen</p>
      </GlobalErrorHandler>,
    );
    const expired = { name: "SessionExpiredError", message: "Session expired" };
    reject(new SessionExpiredError());
    reject(expired);
    expect(log).not.toHaveBeenCalled();

    const failure = new Error("boom");
    reject(failure);
    expect(log).toHaveBeenCalledWith("Unhandled promise rejection:", failure);
  });
});
