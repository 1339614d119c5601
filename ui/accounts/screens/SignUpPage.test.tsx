import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { renderAccountScreen } from "../../testing/renderAccountScreen";
import { shownLocation } from "../../testing/renderAt";
import { user } from "../../testing/users";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";

vi.mock("../../core/pageLocation");
// The human check is played by the test: a token only when it says so.
vi.mock("../verification/HumanVerification", () => ({
  HumanVerification: (events: {
    onVerify: (token: string) => void;
    onExpire: () => void;
    onError: () => void;
  }) => (
    <div>
      <button
        type="button"
        onClick={() => {
          events.onVerify("token-1");
        }}
      >
        pass check
      </button>
      <button type="button" onClick={events.onExpire}>
        expire check
      </button>
      <button type="button" onClick={events.onError}>
        fail check
      </button>
    </div>
  ),
}));

function fill(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}
const click = (name: string) => {
  fireEvent.click(screen.getByRole("button", { name }));
};
const submit = () => {
  click("Create Account");
};
const shown = (text: string) => screen.queryByText(text) !== null;

describe("sign up", () => {
  it("asks for the verification first, and shows the field errors only once a token exists", () => {
    const signup = vi.spyOn(apiClient, "signup");
    renderAccountScreen("/signup");
    submit();
    expect(shown("Please complete the verification")).toBe(true);
    expect(shown("Email is required")).toBe(false);

    click("pass check");
    expect(shown("Please complete the verification")).toBe(false);
    submit();
    expect(shown("Email is required")).toBe(true);
    expect(shown("Password is required")).toBe(true);
    expect(shown("Please confirm your password")).toBe(true);

    fill("Email", "ada@example.com");
    fill("Password", "1234567");
    fill("Confirm Password", "1234567");
    submit();
    expect(shown("Password must be at least 8 characters")).toBe(true);
    fill("Password", "12345678");
    submit();
    expect(shown("Passwords do not match")).toBe(true);
    expect(signup).not.toHaveBeenCalled();
  });

  it.each([
    ["expire check", "Verification expired. Please verify again."],
    ["fail check", "Verification failed. Please try again."],
  ])("forgets the token when the check says %s", (event, message) => {
    renderAccountScreen("/signup");
    click("pass check");
    click(event);
    expect(shown(message)).toBe(true);
    submit();
    expect(shown("Please complete the verification")).toBe(true);
  });

  it("sends the token and the computer's zone, then goes to onboarding", async () => {
    const signup = vi.spyOn(apiClient, "signup").mockResolvedValue({
      tokens: { access: "a", refresh: "r" },
      user: user({ onboarding_completed: false }),
    });
    renderAccountScreen("/signup");
    click("pass check");
    fill("Email", "ada@example.com");
    fill("Password", "12345678");
    fill("Confirm Password", "12345678");
    submit();
    await waitFor(() => {
      expect(shownLocation()).toBe("/onboarding");
    });
    expect(signup).toHaveBeenCalledWith(
      expect.objectContaining({
        email: "ada@example.com",
        password_confirm: "12345678",
        turnstile_token: "token-1",
        timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      }),
    );
  });

  it("maps the backend's field errors, the old confirmation key and the token error included", async () => {
    vi.spyOn(apiClient, "signup").mockRejectedValue(
      new ApiRequestError("Taken", 400, {
        email: ["This address is already registered."],
        password_confirmation: ["Passwords do not match."],
        turnstile_token: ["Verification refused."],
      }),
    );
    renderAccountScreen("/signup");
    click("pass check");
    fill("Email", "ada@example.com");
    fill("Password", "12345678");
    fill("Confirm Password", "12345678");
    submit();
    expect(await screen.findByText("This address is already registered.")).toBeTruthy();
    expect(shown("Passwords do not match.")).toBe(true);
    expect(shown("Verification refused.")).toBe(true);
    // No banner: the provider's error was cleared.
    expect(screen.getAllByRole("alert").map((alert) => alert.textContent)).toEqual([
      "Verification refused.",
    ]);
  });
});
