import { CircleCheck, CircleX, House } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router";
import { apiClient } from "../../core/api/apiClient";
import { Spinner } from "../../core/frame/ui/Spinner";
import type { User } from "../../core/records";
import { useAuth } from "../../core/session/useAuth";
import { AuthScreen } from "../form/AuthScreen";
import { OUTLINE_BUTTON, SOLID_BUTTON } from "../form/buttonStyles";

type Status = "loading" | "success" | "error";

interface Result {
  status: Status;
  message: string;
  user?: User | null;
}

const SUBTITLE: Record<Status, string> = {
  loading: "Please wait while we verify your email address...",
  success: "Your email address has been verified successfully!",
  error: "There was an issue verifying your email address.",
};

const HEADING: Record<Status, string> = {
  loading: "Verifying Email...",
  success: "Email Verified!",
  error: "Verification Failed",
};

const CHECKLIST = [
  "The verification link is not expired",
  "You're using the most recent verification email",
  "Your email address is correct",
];

export function isVerifiedMessage(message: string): boolean {
  return /success|verified/i.test(message);
}

export function VerifyEmailContent() {
  const { token = "" } = useParams();
  const navigate = useNavigate();
  const { isAuthenticated, updateUser } = useAuth();
  const [result, setResult] = useState<Result>({
    status: "loading",
    message: "Verifying your email address...",
  });
  // A link is single use: one request per token, even when the screen is drawn twice.
  const requested = useRef<string | null>(null);
  // Read when the answer arrives, not when the request was sent.
  const signedIn = useRef(isAuthenticated);
  useEffect(() => {
    signedIn.current = isAuthenticated;
  }, [isAuthenticated]);

  useEffect(() => {
    if (token === "" || requested.current === token) return;
    requested.current = token;
    const verify = async () => {
      try {
        const answer = await apiClient.verifyEmail(token);
        const message = answer.message || "";
        if (!isVerifiedMessage(message)) {
          setResult({
            status: "error",
            message: message || "Email verification failed. The link may be invalid or expired.",
          });
          return;
        }
        if (signedIn.current) {
          try {
            updateUser(await apiClient.getProfile());
          } catch {
            if (answer.user) updateUser(answer.user);
          }
        }
        setResult({
          status: "success",
          message: message || "Your email has been successfully verified!",
          user: answer.user ?? null,
        });
        // The token leaves the address.
        void navigate("/verify-email", { replace: true, preventScrollReset: true });
      } catch (failure) {
        console.error("Email verification error:", failure);
        setResult({
          status: "error",
          message:
            failure instanceof Error
              ? failure.message
              : "An error occurred while verifying your email. Please try again.",
        });
      }
    };
    void verify();
  }, [token, navigate, updateUser]);

  const { status, message, user } = result;
  return (
    <AuthScreen
      withHeader
      heading={
        <>
          <h1 className="text-2xl font-semibold tracking-tight">Email Verification</h1>
          <p className="mt-1 text-sm text-muted">{SUBTITLE[status]}</p>
        </>
      }
    >
      <div className="flex flex-col items-center text-center">
        {status === "loading" && <Spinner className="mb-4 size-14 text-sky-600" />}
        {status === "success" && (
          <CircleCheck className="mb-4 size-14 text-green-600" aria-hidden />
        )}
        {status === "error" && <CircleX className="mb-4 size-14 text-red-600" aria-hidden />}
        <h2 className="mb-2 text-xl font-semibold">{HEADING[status]}</h2>
        <p className="mb-6 text-sm text-neutral-600 dark:text-neutral-400">{message}</p>
      </div>
      {status === "success" && user && (
        <div className="mb-6 rounded-md border border-green-200 bg-green-50 p-4 text-sm dark:border-green-900 dark:bg-green-950">
          <div className="mb-1 flex items-center justify-between">
            <span className="font-medium">Email Address</span>
            <span className="rounded-full bg-green-600 px-2 py-0.5 text-xs font-medium text-white">
              Verified
            </span>
          </div>
          <p className="text-neutral-700 dark:text-neutral-300">{user.email}</p>
        </div>
      )}
      {status === "success" && (
        <div className="flex flex-col gap-2">
          <button
            type="button"
            className={SOLID_BUTTON}
            onClick={() => void navigate(isAuthenticated ? "/track" : "/signin")}
          >
            {isAuthenticated ? "Go to Dashboard" : "Continue to Sign In"}
          </button>
          <BackHome />
        </div>
      )}
      {status === "error" && (
        <>
          <div className="flex flex-col gap-2">
            <button type="button" className={SOLID_BUTTON} onClick={() => void navigate("/signup")}>
              Try Signing Up Again
            </button>
            <BackHome />
          </div>
          <div className="mt-6 text-sm text-neutral-600 dark:text-neutral-400">
            <p className="mb-2">If you continue to have issues, please check that:</p>
            <ul className="list-disc space-y-1 pl-5">
              {CHECKLIST.map((item) => (
                <li key={item}>{item}</li>
              ))}
            </ul>
          </div>
        </>
      )}
    </AuthScreen>
  );
}

function BackHome() {
  const navigate = useNavigate();
  return (
    <button type="button" className={OUTLINE_BUTTON} onClick={() => void navigate("/")}>
      <House className="size-4" aria-hidden />
      Back to Home
    </button>
  );
}
