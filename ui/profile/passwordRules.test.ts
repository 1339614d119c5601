import { describe, expect, it } from "vitest";
import { ApiRequestError } from "../core/api/errors";
import { passwordFailure, validatePasswordForm, type PasswordFields } from "./passwordRules";

const form = (current: string, next: string, confirm: string): PasswordFields => ({
  current_password: current,
  new_password: next,
  new_password_confirm: confirm,
});

describe("checking the password form", () => {
  it.each([
    [
      "an empty change form: every message at once",
      "change",
      form("", "", ""),
      {
        current_password: "Current password is required",
        new_password: "New password is required",
        new_password_confirm: "Please confirm your new password",
      },
    ],
    [
      "an empty create form asks for no current password",
      "create",
      form("", "", ""),
      {
        new_password: "New password is required",
        new_password_confirm: "Please confirm your new password",
      },
    ],
    [
      "seven characters are too few",
      "change",
      form("old secret", "1234567", "1234567"),
      { new_password: "Password must be at least 8 characters" },
    ],
    ["eight characters are enough", "create", form("", "12345678", "12345678"), {}],
    [
      "a confirmation that differs",
      "change",
      form("old secret", "12345678", "12345679"),
      { new_password_confirm: "Passwords do not match" },
    ],
    [
      "a confirmation without a new password",
      "create",
      form("", "", "12345678"),
      { new_password: "New password is required", new_password_confirm: "Passwords do not match" },
    ],
  ] as const)("%s", (_case, mode, fields, errors) => {
    expect(validatePasswordForm(fields, mode)).toEqual(errors);
  });
});

describe("a refused password request", () => {
  const refused = (body: Record<string, unknown>, message = "Bad Request") =>
    new ApiRequestError(message, 400, body);

  it.each([
    [
      "field messages go to their fields, a list by its first element",
      refused(
        { current_password: ["Current password is incorrect.", "x"] },
        "Current password is incorrect.",
      ),
      { fields: { current_password: "Current password is incorrect." }, general: null },
    ],
    [
      "a general line beside field messages",
      refused({ new_password_confirm: "Passwords do not match.", non_field_errors: ["Try later"] }),
      { fields: { new_password_confirm: "Passwords do not match." }, general: "Try later" },
    ],
    [
      "without field messages, the error's own message",
      refused({ detail: "Too many wrong passwords." }, "Too many wrong passwords."),
      { fields: {}, general: "Too many wrong passwords." },
    ],
    [
      "a failure without a message",
      new Error(""),
      { fields: {}, general: "An error occurred. Please try again." },
    ],
  ])("%s", (_case, error, failure) => {
    expect(passwordFailure(error)).toEqual(failure);
  });
});
