import { ArrowLeft, Check } from "lucide-react";
import { useState, type SubmitEvent } from "react";
import { useNavigate } from "react-router";
import { apiClient } from "../../core/api/apiClient";
import { Logo } from "../../core/frame/ui/Logo";
import { AuthScreen, CardTitle } from "../form/AuthScreen";
import { LINK_BUTTON, OUTLINE_BUTTON } from "../form/buttonStyles";
import { ErrorBanner } from "../form/ErrorBanner";
import { SubmitButton } from "../form/SubmitButton";
import { TextField } from "../../core/ui/TextField";
import { emailError } from "../form/validation";
import { failureText, fieldMessage } from "../../core/api/failures";

export const GENERIC_FAILURE = "An error occurred. Please try again.";

export function ForgotPasswordPage() {
  const navigate = useNavigate();
  const [email, setEmail] = useState("");
  const [busy, setBusy] = useState(false);
  const [banner, setBanner] = useState<string | null>(null);
  const [fieldError, setFieldError] = useState<string | undefined>();
  const [sent, setSent] = useState(false);

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    setBanner(null);
    const local = emailError(email);
    setFieldError(local);
    if (local) return;
    setBusy(true);
    try {
      await apiClient.forgotPassword(email);
      setSent(true);
    } catch (failure) {
      const server = fieldMessage(failure, "email");
      if (server) setFieldError(server);
      else setBanner(failureText(failure, GENERIC_FAILURE));
    } finally {
      setBusy(false);
    }
  };

  const backToSignIn = () => {
    void navigate("/signin");
  };

  if (sent) {
    return (
      <AuthScreen>
        <div className="mx-auto mb-4 flex size-14 items-center justify-center rounded-full bg-green-100 text-green-600 dark:bg-green-950 dark:text-green-400">
          <Check className="size-7" aria-hidden />
        </div>
        <h1 className="mb-4 text-center text-2xl font-semibold">Check Your Email</h1>
        <div className="mb-6 rounded-md bg-neutral-100 p-4 text-sm text-neutral-700 dark:bg-neutral-800 dark:text-neutral-300">
          <p>
            If an account exists with the email <strong>{email}</strong>, you will receive a
            password reset link shortly.
          </p>
          <p className="mt-2">
            Please check your inbox and follow the instructions to reset your password.
          </p>
        </div>
        <button type="button" className={OUTLINE_BUTTON} onClick={backToSignIn}>
          <ArrowLeft className="size-4" aria-hidden />
          Back to Sign In
        </button>
      </AuthScreen>
    );
  }

  return (
    <AuthScreen>
      <Logo className="mx-auto mb-4 size-12" />
      <CardTitle title="Forgot Password" subtitle="Enter your email to receive a reset link" />
      {banner && <ErrorBanner message={banner} />}
      <form noValidate onSubmit={(event) => void submit(event)}>
        <TextField
          className="mb-4"
          label="Email"
          value={email}
          onChange={(value) => {
            setEmail(value);
            setFieldError(undefined);
          }}
          error={fieldError}
          disabled={busy}
          placeholder="you@example.com"
          autoComplete="email"
        />
        <SubmitButton label="Send Reset Link" busyLabel="Sending..." busy={busy} />
      </form>
      <button
        type="button"
        className={`mt-2 ${LINK_BUTTON}`}
        disabled={busy}
        onClick={backToSignIn}
      >
        <ArrowLeft className="size-4" aria-hidden />
        Back to Sign In
      </button>
    </AuthScreen>
  );
}
