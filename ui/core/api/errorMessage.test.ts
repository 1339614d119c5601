import { describe, expect, it } from "vitest";
import { errorMessageFor } from "./errorMessage";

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
