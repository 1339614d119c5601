import type { User } from "../core/records";
import { TokenStorage } from "../core/storage/tokenStorage";
import { tokenExpiringIn } from "./tokens";

export function user(fields: Partial<User> = {}): User {
  return {
    email: "ada@example.com",
    is_email_verified: true,
    has_password: true,
    timezone: "UTC",
    use_areas: true,
    onboarding_completed: true,
    activity_form_tour_completed: true,
    ...fields,
  };
}

/** Leaves an unexpired session in storage, as a previous run of the program would. */
export function storeSignedInUser(fields: Partial<User> = {}): User {
  const stored = user(fields);
  TokenStorage.setTokens(tokenExpiringIn(3600), "refresh");
  TokenStorage.setUser(stored);
  return stored;
}
