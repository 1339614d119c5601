import { describe, expect, it } from "vitest";
import { onboardingTourStart } from "./tourStart";

describe("where a restarted tour begins", () => {
  it.each([
    [true, "/settings/areas?tour=onboarding&offset=0&total=10"],
    [null, "/settings/areas?tour=onboarding&offset=0&total=10"],
    [undefined, "/settings/areas?tour=onboarding&offset=0&total=10"],
    [false, "/settings/activities?tour=onboarding&offset=0&total=8"],
  ])("use_areas %s: %s", (useAreas, address) => {
    expect(onboardingTourStart({ use_areas: useAreas })).toBe(address);
  });
});
