import { AppleSignInButton } from "../social/AppleSignInButton";
import { GoogleSignInButton } from "../social/GoogleSignInButton";
import { BUILD_SOCIAL_SETTINGS, offeredProviders } from "../social/socialSettings";

/**
 * The Google and Apple buttons of a sign-in screen, with the divider to the e-mail form. A
 * provider the build has no settings for is not offered; with neither, the form stands alone.
 */
export function SocialSignIn({ variant }: { variant: "signin" | "signup" }) {
  const offered = offeredProviders(BUILD_SOCIAL_SETTINGS);
  if (!offered.google && !offered.apple) return null;
  return (
    <div className="mb-4">
      <div className="flex flex-col gap-2">
        {offered.google && (
          <GoogleSignInButton text={variant === "signup" ? "signup_with" : "signin_with"} />
        )}
        {offered.apple && <AppleSignInButton text={variant === "signup" ? "signup" : "signin"} />}
      </div>
      <div className="my-4 flex items-center gap-3 text-xs text-neutral-500 dark:text-neutral-400">
        <span className="h-px flex-1 bg-neutral-200 dark:bg-neutral-700" />
        Or continue with email
        <span className="h-px flex-1 bg-neutral-200 dark:bg-neutral-700" />
      </div>
    </div>
  );
}
