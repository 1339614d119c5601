import { useEffect, useState, type SubmitEvent } from "react";
import { Link, useNavigate } from "react-router";
import { computerTimezone } from "../../core/api/timezone";
import { Logo } from "../../core/frame/ui/Logo";
import { useAuth } from "../../core/session/useAuth";
import { AuthScreen, CardTitle } from "../form/AuthScreen";
import { TEXT_LINK } from "../form/buttonStyles";
import { ErrorBanner } from "../form/ErrorBanner";
import { SubmitButton } from "../form/SubmitButton";
import { TextField } from "../../core/ui/TextField";
import {
  hasErrors,
  presentErrors,
  validateSignUp,
  withoutError,
  type FieldErrors,
} from "../form/validation";
import { fieldMessage } from "../../core/api/failures";
import { HumanVerification } from "../verification/HumanVerification";
import { SocialSignIn } from "./SocialSignIn";

type Field = "email" | "password" | "passwordConfirm";

export const VERIFICATION_REQUIRED = "Please complete the verification";

export function SignUpPage() {
  const { signup, clearError, error, isLoading } = useAuth();
  const navigate = useNavigate();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [passwordConfirm, setPasswordConfirm] = useState("");
  const [errors, setErrors] = useState<FieldErrors<Field>>({});
  const [token, setToken] = useState<string | null>(null);
  const [verificationMessage, setVerificationMessage] = useState("");

  useEffect(() => {
    clearError();
  }, [clearError]);

  const edit = (field: Field, set: (value: string) => void) => (value: string) => {
    set(value);
    setErrors((current) => withoutError(current, field));
  };

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    clearError();
    const local = validateSignUp(email, password, passwordConfirm);
    // Without a token only the verification is reported; the field errors wait for it.
    if (token === null) {
      setVerificationMessage(VERIFICATION_REQUIRED);
      return;
    }
    setErrors(local);
    setVerificationMessage("");
    if (hasErrors(local)) return;
    try {
      await signup(email, password, passwordConfirm, token, computerTimezone());
      void navigate("/onboarding");
    } catch (failure) {
      const server = presentErrors({
        email: fieldMessage(failure, "email"),
        password: fieldMessage(failure, "password"),
        passwordConfirm:
          fieldMessage(failure, "password_confirm") ??
          fieldMessage(failure, "password_confirmation"),
      });
      const verification = fieldMessage(failure, "turnstile_token");
      if (hasErrors(server) || verification !== undefined) {
        setErrors(server);
        setVerificationMessage(verification ?? "");
        clearError();
      }
    }
  };

  const showBanner = error && !hasErrors(errors) && verificationMessage === "";
  return (
    <AuthScreen
      footer={
        <>
          Already have an account?{" "}
          <Link to="/signin" className={TEXT_LINK}>
            Sign in
          </Link>
        </>
      }
    >
      <Logo className="mx-auto mb-4 size-12" />
      <CardTitle title="Create Account" subtitle="Join hourloom to organize your life" />
      <SocialSignIn variant="signup" />
      {showBanner && <ErrorBanner message={error} />}
      <form noValidate onSubmit={(event) => void submit(event)}>
        <TextField
          className="mb-4"
          label="Email"
          value={email}
          onChange={edit("email", setEmail)}
          error={errors.email}
          disabled={isLoading}
          autoComplete="email"
        />
        <TextField
          className="mb-4"
          label="Password"
          password
          revealSkipsTab
          value={password}
          onChange={edit("password", setPassword)}
          error={errors.password}
          disabled={isLoading}
          autoComplete="new-password"
        />
        <TextField
          className="mb-4"
          label="Confirm Password"
          password
          revealSkipsTab
          value={passwordConfirm}
          onChange={edit("passwordConfirm", setPasswordConfirm)}
          error={errors.passwordConfirm}
          disabled={isLoading}
          autoComplete="new-password"
        />
        <HumanVerification
          onVerify={(verified) => {
            setToken(verified);
            setVerificationMessage("");
          }}
          onExpire={() => {
            setToken(null);
            setVerificationMessage("Verification expired. Please verify again.");
          }}
          onError={() => {
            setToken(null);
            setVerificationMessage("Verification failed. Please try again.");
          }}
        />
        {verificationMessage && (
          <p role="alert" className="mb-4 text-center text-sm text-red-600 dark:text-red-400">
            {verificationMessage}
          </p>
        )}
        <SubmitButton label="Create Account" busyLabel="Creating Account..." busy={isLoading} />
      </form>
    </AuthScreen>
  );
}
