import type { User } from "../core/records";

/** Where the onboarding tour begins: with the areas when the account uses them (or never said). */
export function onboardingTourStart(user: Pick<User, "use_areas">): string {
  return (user.use_areas ?? true)
    ? "/settings/areas?tour=onboarding&offset=0&total=10"
    : "/settings/activities?tour=onboarding&offset=0&total=8";
}
