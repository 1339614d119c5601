import type { SocialAccount } from "../core/records";
import { Section } from "./Section";

/** "google" → "Google". */
function providerName(provider: string): string {
  return provider.charAt(0).toUpperCase() + provider.slice(1);
}

/** The provider a social account signs in with, and the account's name there. */
export function SignInMethodSection({ account }: { account: SocialAccount }) {
  return (
    <Section title="Sign-in method">
      <p className="text-sm">{`${providerName(account.provider)} · ${account.name}`}</p>
    </Section>
  );
}
