import { useEffect, useState, type SubmitEvent } from "react";
import { Link, useNavigate } from "react-router";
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
  validateSignIn,
  withoutError,
  type FieldErrors,
} from "../form/validation";
import { fieldMessage } from "../../core/api/failures";
import { SocialSignIn } from "./SocialSignIn";

type Field = "email" | "password";

export function SignInPage() {
  const { login, clearError, error, isLoading } = useAuth();
  const navigate = useNavigate();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [errors, setErrors] = useState<FieldErrors<Field>>({});

  // A failure left over from another form does not belong here.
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
    const local = validateSignIn(email, password);
    setErrors(local);
    if (hasErrors(local)) return;
    try {
      await login(email, password);
      void navigate("/track");
    } catch (failure) {
      const server = presentErrors({
        email: fieldMessage(failure, "email"),
        password: fieldMessage(failure, "password"),
      });
      if (hasErrors(server)) {
        setErrors(server);
        clearError();
      }
    }
  };

  return (
    <AuthScreen
      footer={
        <>
          Don&apos;t have an account?{" "}
          <Link to="/signup" className={TEXT_LINK}>
            Sign up
          </Link>
        </>
      }
    >
      <Logo className="mx-auto mb-4 size-12" />
      <CardTitle title="Sign In" subtitle="Welcome back to hourloom" />
      <SocialSignIn variant="signin" />
      {error && !errors.email && !errors.password && <ErrorBanner message={error} />}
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
          autoComplete="current-password"
        />
        <div className="-mt-2 mb-4 flex justify-end">
          <Link
            to="/forgot-password"
            className={`text-sm ${TEXT_LINK}`}
            tabIndex={isLoading ? -1 : undefined}
          >
            Forgot password?
          </Link>
        </div>
        <SubmitButton label="Sign In" busyLabel="Signing In..." busy={isLoading} />
      </form>
    </AuthScreen>
  );
}
