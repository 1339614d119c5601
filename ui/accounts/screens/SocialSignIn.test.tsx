import { screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { renderAccountScreen } from "../../testing/renderAccountScreen";

vi.mock("../../core/pageLocation");

describe("a build without social sign-in settings", () => {
  it.each([
    ["/signin", "Sign In"],
    ["/signup", "Create Account"],
  ])("%s offers the e-mail form alone", async (path, submit) => {
    renderAccountScreen(path);
    await screen.findByRole("button", { name: submit });
    expect(screen.queryByRole("button", { name: /Google|Apple/ })).toBeNull();
    expect(screen.queryByText("Or continue with email")).toBeNull();
  });
});
