import { describe, expect, it } from "vitest";
import { ApiRequestError } from "../../core/api/errors";
import { errorsFromFailure } from "./saveFailure";

const refused = (body: Record<string, unknown>) => new ApiRequestError("refused", 400, body);

describe("a refused save's messages", () => {
  it.each<[string, unknown, object]>([
    [
      "field lists by their first message",
      refused({ name: ["Too long.", "Other."], goal: "Bad goal." }),
      { name: "Too long.", goal: "Bad goal." },
    ],
    [
      "a split message",
      refused({ assignments: ["Unknown area."] }),
      { assignments: "Unknown area." },
    ],
    [
      "a general text about trackability",
      refused({ detail: "A category is not Trackable." }),
      { trackable: "A category is not Trackable." },
    ],
    [
      "a general list about trackability",
      refused({ non_field_errors: ["Activity must be trackable to have areas"] }),
      { trackable: "Activity must be trackable to have areas" },
    ],
    ["a general text about something else", refused({ detail: "Server busy." }), {}],
    [
      "a plain body thrown as it is",
      { trackable: ["Not allowed."] },
      { trackable: "Not allowed." },
    ],
  ])("puts %s beside the fields", (_, failure, errors) => {
    expect(errorsFromFailure(failure)).toEqual(errors);
  });
});
