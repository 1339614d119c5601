import { describe, expect, it } from "vitest";
import { ApiRequestError } from "./errors";
import { errorMessageFor, fieldMessage, hasFieldErrors } from "./failures";

describe("errorMessageFor", () => {
  it.each([
    ["a detail text", { detail: "Invalid email or password." }, "Invalid email or password."],
    ["a detail list, first element", { detail: ["First.", "Second."] }, "First."],
    ["detail before message", { message: "M", detail: "D" }, "D"],
    ["non_field_errors before field keys", { email: ["E"], non_field_errors: ["N"] }, "N"],
    ["known field keys in their order", { password: ["P"], email: ["E"] }, "E"],
    [
      "password_confirm",
      { password_confirm: ["Passwords do not match."] },
      "Passwords do not match.",
    ],
    [
      "a key the list does not name",
      { name: ["This field is required."] },
      "This field is required.",
    ],
    ["unnamed keys in body order", { color: ["C"], name: ["N"] }, "C"],
    ["an empty known list falls through to other keys", { detail: [], name: ["N"] }, "N"],
    ["an empty text falls through", { detail: "", error: "E" }, "E"],
    ["a bare number is no message", { time_entry_count: 3 }, "API Error: Bad Request"],
    ["nothing usable", { goal: { targetMinutes: ["bad"] } }, "API Error: Bad Request"],
    ["an empty object", {}, "API Error: Bad Request"],
    ["no body", undefined, "API Error: Bad Request"],
    ["a list body", ["x"], "API Error: Bad Request"],
  ])("%s", (_, body, expected) => {
    expect(errorMessageFor("Bad Request", body)).toBe(expected);
  });
});

describe("a form field's message in a failure", () => {
  const refused = (body: Record<string, unknown>) => new ApiRequestError("refused", 400, body);

  it.each([
    [refused({ email: "Taken" }), "Taken"],
    [refused({ email: ["First", "Second"] }), "First"],
    [refused({ email: [] }), undefined],
    [refused({ email: "" }), undefined],
    [refused({ email: 42 }), undefined],
    [refused({ email: { nested: "x" } }), undefined],
    [refused({ detail: "Other" }), undefined],
    [new Error("no body"), undefined],
    [undefined, undefined],
    [{ email: ["A plain body thrown as it is"] }, "A plain body thrown as it is"],
  ])("%j → %s", (failure, message) => {
    expect(fieldMessage(failure, "email")).toBe(message);
  });

  it.each([
    [refused({ email: ["Taken"] }), true],
    [refused({ detail: "Server busy.", non_field_errors: ["No."] }), false],
    [new Error("no body"), false],
  ])("%j names fields: %s", (failure, named) => {
    expect(hasFieldErrors(failure)).toBe(named);
  });
});
