import { AppleSignInButton } from "../social/AppleSignInButton";
import { GoogleSignInButton } from "../social/GoogleSignInButton";

/** The Google and Apple buttons of a sign-in screen, with the divider to the e-mail form. */
export function SocialSignIn({ variant }: { variant: "signin" | "signup" }) {
  return (
    <div className="mb-4">
      <div className="flex flex-col gap-2">
        <GoogleSignInButton text={variant === "signup" ? "signup_with" : "signin_with"} />
        <AppleSignInButton text={variant === "signup" ? "signup" : "signin"} />
      </div>
      <div className="my-4 flex items-center gap-3 text-xs text-gray-500 dark:text-gray-400">
        <span className="h-px flex-1 bg-gray-200 dark:bg-gray-700" />
        Or continue with email
        <span className="h-px flex-1 bg-gray-200 dark:bg-gray-700" />
      </div>
    </div>
  );
}
