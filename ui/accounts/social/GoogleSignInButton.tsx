import { Spinner } from "../../core/frame/ui/Spinner";
import { useAuth } from "../../core/session/useAuth";
import { googleSignIn } from "./socialFlows";
import { type SocialButtonProps, useSocialSignIn } from "./useSocialSignIn";

const LABELS: Record<string, string> = {
  signin_with: "Sign in with Google",
  signup_with: "Sign up with Google",
  continue_with: "Continue with Google",
  signin: "Sign in",
};

const GOOGLE_ROAD = {
  run: googleSignIn,
  logLabel: "Desktop Google Sign-In Error:",
  fallback: "Google sign-in failed",
  silent: (text: string) => text.includes("OAuth error"),
};

function GoogleMark() {
  return (
    <svg viewBox="0 0 48 48" className="size-5" aria-hidden>
      <path
        fill="#EA4335"
        d="M24 9.5c3.5 0 6.6 1.2 9.1 3.6l6.8-6.8C35.8 2.4 30.3 0 24 0 14.6 0 6.6 5.4 2.7 13.3l7.9 6.2C12.5 13.7 17.8 9.5 24 9.5z"
      />
      <path
        fill="#4285F4"
        d="M46.5 24.5c0-1.6-.1-3.1-.4-4.5H24v9h12.7c-.6 3-2.3 5.5-4.8 7.2l7.7 6c4.5-4.2 6.9-10.4 6.9-17.7z"
      />
      <path
        fill="#FBBC05"
        d="M10.6 28.7A14.5 14.5 0 0 1 9.5 24c0-1.6.3-3.2.8-4.7l-7.9-6.2A24 24 0 0 0 0 24c0 3.9.9 7.5 2.7 10.7l7.9-6z"
      />
      <path
        fill="#34A853"
        d="M24 48c6.5 0 11.9-2.1 15.9-5.8l-7.7-6c-2.2 1.5-5 2.3-8.2 2.3-6.2 0-11.5-4.2-13.4-9.9l-7.9 6C6.6 42.6 14.6 48 24 48z"
      />
    </svg>
  );
}

export function GoogleSignInButton({
  text = "signin_with",
  ...handlers
}: SocialButtonProps & { text?: string }) {
  const { isLoading } = useAuth();
  const { busy, start } = useSocialSignIn(GOOGLE_ROAD, handlers);
  return (
    <button
      type="button"
      onClick={() => void start()}
      disabled={busy || isLoading}
      className="flex h-10 w-full items-center justify-center gap-2 rounded-md border border-field-line bg-page text-sm font-medium text-neutral-800 hover:bg-neutral-50 disabled:opacity-60 dark:text-neutral-100 dark:hover:bg-neutral-800"
    >
      {busy ? <Spinner className="size-5" /> : <GoogleMark />}
      {LABELS[text] ?? LABELS.signin_with}
    </button>
  );
}
