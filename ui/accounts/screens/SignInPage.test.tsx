import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { renderAccountScreen } from "../../testing/renderAccountScreen";
import { shownLocation } from "../../testing/renderAt";
import { user } from "../../testing/users";
import { apiClient } from "../../core/api/apiClient";
import { ApiRequestError } from "../../core/api/errors";

vi.mock("../../core/pageLocation");

function fill(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

const submit = () => {
  fireEvent.click(screen.getByRole("button", { name: "Sign In" }));
};
const fieldError = (text: string) => screen.queryByText(text);

describe("sign in", () => {
  it("checks the fields before sending anything; an address with a leading space is invalid", () => {
    const login = vi.spyOn(apiClient, "login");
    renderAccountScreen("/signin");
    submit();
    expect(fieldError("Email is required")).toBeTruthy();
    expect(fieldError("Password is required")).toBeTruthy();

    fill("Email", " ada@example.com");
    expect(fieldError("Email is required")).toBeNull();
    expect(fieldError("Password is required")).toBeTruthy();
    fill("Password", "secret");
    submit();
    expect(fieldError("Please enter a valid email")).toBeTruthy();
    expect(login).not.toHaveBeenCalled();
  });

  it("goes to the track screen after a successful sign-in", async () => {
    vi.spyOn(apiClient, "login").mockResolvedValue({
      tokens: { access: "a", refresh: "r" },
      user: user(),
    });
    renderAccountScreen("/signin");
    fill("Email", "ada@example.com");
    fill("Password", "secret");
    submit();
    await waitFor(() => {
      expect(shownLocation()).toBe("/track");
    });
  });

  it("shows a general failure in the banner and keeps the typed values", async () => {
    vi.spyOn(apiClient, "login").mockRejectedValue(
      new ApiRequestError("Invalid email or password.", 401, {
        detail: "Invalid email or password.",
      }),
    );
    renderAccountScreen("/signin");
    fill("Email", "ada@example.com");
    fill("Password", "wrong");
    submit();
    expect((await screen.findByRole("alert")).textContent).toBe("Invalid email or password.");
    expect(screen.getByLabelText("Email")).toHaveProperty("value", "ada@example.com");
    expect(screen.getByLabelText("Password")).toHaveProperty("value", "wrong");
  });

  it("puts the backend's field errors under the fields instead of the banner", async () => {
    vi.spyOn(apiClient, "login").mockRejectedValue(
      new ApiRequestError("No such account", 400, { email: ["No such account"] }),
    );
    renderAccountScreen("/signin");
    fill("Email", "ada@example.com");
    fill("Password", "secret");
    submit();
    expect(await screen.findByText("No such account")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("hides the password until the eye button, which Tab skips, shows it", () => {
    renderAccountScreen("/signin");
    const password = screen.getByLabelText("Password");
    expect(password.getAttribute("type")).toBe("password");
    const eye = screen.getByRole("button", { name: "Show password" });
    expect(eye.tabIndex).toBe(-1);
    expect(eye.getAttribute("aria-controls")).toBe(password.id);
    fireEvent.click(eye);
    expect(password.getAttribute("type")).toBe("text");
    expect(screen.getByRole("button", { name: "Hide password" })).toBeTruthy();
  });
});
