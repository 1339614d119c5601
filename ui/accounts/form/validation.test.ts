import { describe, expect, it } from "vitest";
import { emailError, validateNewPassword, validateSignIn, validateSignUp } from "./validation";

describe("e-mail format", () => {
  it.each([
    ["", "Email is required"],
    ["ada@example.com", undefined],
    [" ada@example.com", "Please enter a valid email"],
    ["ada@example.com ", "Please enter a valid email"],
    ["ada@example", "Please enter a valid email"],
    ["ada@@example.com", "Please enter a valid email"],
    ["a b@example.com", "Please enter a valid email"],
    ["@example.com", "Please enter a valid email"],
  ])("%j → %s", (email, message) => {
    expect(emailError(email)).toBe(message);
  });
});

describe("form checks", () => {
  it("sign-in needs an address and any password", () => {
    expect(validateSignIn("", "")).toEqual({
      email: "Email is required",
      password: "Password is required",
    });
    expect(validateSignIn("ada@example.com", "x")).toEqual({});
  });

  it.each([
    ["1234567", "1234567", { password: "Password must be at least 8 characters" }],
    ["12345678", "12345679", { passwordConfirm: "Passwords do not match" }],
    ["12345678", "", { passwordConfirm: "Please confirm your password" }],
    ["", "", { password: "Password is required", passwordConfirm: "Please confirm your password" }],
    ["12345678", "12345678", {}],
  ])("sign-up with %j and %j", (password, confirmation, errors) => {
    expect(validateSignUp("ada@example.com", password, confirmation)).toEqual(errors);
  });

  it("reset uses the same password rules under its own field names", () => {
    expect(validateNewPassword("short", "other")).toEqual({
      newPassword: "Password must be at least 8 characters",
      newPasswordConfirm: "Passwords do not match",
    });
  });
});
