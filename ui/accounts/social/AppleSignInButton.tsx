import { Spinner } from "../../core/frame/ui/Spinner";
import { useTheme } from "../../core/frame/theme/themeContext";
import { appleSignIn } from "./socialFlows";
import { type SocialButtonProps, useSocialSignIn } from "./useSocialSignIn";

const APPLE_ROAD = {
  run: appleSignIn,
  logLabel: "Desktop Apple Sign-In Error:",
  fallback: "Apple sign-in failed",
  silent: (text: string) => text.includes("cancelled") || text.includes("OAuth error"),
};

function AppleLogo() {
  return (
    <svg viewBox="0 0 384 512" className="size-4" fill="currentColor" aria-hidden>
      <path d="M318.7 268.7c-.2-36.7 16.4-64.4 50-84.8-18.8-26.9-47.2-41.7-84.7-44.6-35.5-2.8-74.3 20.7-88.5 20.7-15 0-49.4-19.7-76.4-19.7C63.3 141.2 4 184.8 4 273.5q0 39.3 14.4 81.2c12.8 36.7 59 126.7 107.2 125.2 25.2-.6 43-17.9 75.8-17.9 31.8 0 48.3 17.9 76.4 17.9 48.6-.7 90.4-82.5 102.6-119.3-65.2-30.7-61.7-90-61.7-91.9zm-56.6-164.2c27.3-32.4 24.8-61.9 24-72.5-24.1 1.4-52 16.4-67.9 34.9-17.5 19.8-27.8 44.3-25.6 71.9 26.1 2 49.9-11.4 69.5-34.3z" />
    </svg>
  );
}

export function AppleSignInButton({
  text = "signin",
  ...handlers
}: SocialButtonProps & { text?: string }) {
  const { resolvedTheme } = useTheme();
  const { busy, start } = useSocialSignIn(APPLE_ROAD, handlers);
  const look =
    resolvedTheme === "dark"
      ? "bg-white text-black hover:bg-neutral-200"
      : "bg-black text-white hover:bg-neutral-800";
  return (
    <button
      type="button"
      onClick={() => void start()}
      disabled={busy}
      className={`flex h-10 w-full items-center justify-center gap-2 rounded-md text-sm font-medium disabled:opacity-60 ${look}`}
    >
      {busy ? <Spinner className="size-4" /> : <AppleLogo />}
      {text === "signup" ? "Sign up with Apple" : "Sign in with Apple"}
    </button>
  );
}
