import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { HumanVerification } from "./HumanVerification";

describe("human verification without a site key", () => {
  it("hands over a token at once and loads no outside script", () => {
    const onVerify = vi.fn();
    render(<HumanVerification onVerify={onVerify} onExpire={vi.fn()} onError={vi.fn()} />);
    expect(onVerify).toHaveBeenCalledOnce();
    expect(onVerify.mock.calls[0]?.[0]).toMatch(/^local-/);
    expect(document.querySelector("script[src*='turnstile']")).toBeNull();
  });
});
