import { ArrowLeft, Check } from "lucide-react";
import { useEffect, useRef, useState, type SubmitEvent } from "react";
import { useNavigate, useParams } from "react-router";
import { apiClient } from "../../core/api/apiClient";
import { Logo } from "../../core/frame/ui/Logo";
import { AuthScreen, CardTitle } from "../form/AuthScreen";
import { LINK_BUTTON, SOLID_BUTTON } from "../form/buttonStyles";
import { ErrorBanner } from "../form/ErrorBanner";
import { SubmitButton } from "../form/SubmitButton";
import { TextField } from "../../core/ui/TextField";
import {
  hasErrors,
  presentErrors,
  validateNewPassword,
  withoutError,
  type FieldErrors,
} from "../form/validation";
import { failureText, fieldMessage } from "../../core/api/failures";
import { GENERIC_FAILURE } from "./ForgotPasswordPage";

type Field = "newPassword" | "newPasswordConfirm";

export const SIGNIN_REDIRECT_MS = 2_000;

export function ResetPasswordContent() {
  const { token = "" } = useParams();
  const navigate = useNavigate();
  const [newPassword, setNewPassword] = useState("");
  const [newPasswordConfirm, setNewPasswordConfirm] = useState("");
  const [busy, setBusy] = useState(false);
  const [banner, setBanner] = useState<string | null>(null);
  const [errors, setErrors] = useState<FieldErrors<Field>>({});
  const [done, setDone] = useState(false);
  const redirect = useRef<ReturnType<typeof setTimeout> | null>(null);

  // Leaving the page earlier cancels the redirect, so it cannot pull the user off another screen.
  useEffect(
    () => () => {
      if (redirect.current) clearTimeout(redirect.current);
    },
    [],
  );

  const edit = (field: Field, set: (value: string) => void) => (value: string) => {
    set(value);
    setErrors((current) => withoutError(current, field));
  };

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    setBanner(null);
    const local = validateNewPassword(newPassword, newPasswordConfirm);
    setErrors(local);
    if (hasErrors(local)) return;
    setBusy(true);
    try {
      await apiClient.resetPassword(token, newPassword, newPasswordConfirm);
      setDone(true);
      redirect.current = setTimeout(() => {
        void navigate("/signin");
      }, SIGNIN_REDIRECT_MS);
    } catch (failure) {
      const server = presentErrors({
        newPassword: fieldMessage(failure, "new_password"),
        newPasswordConfirm: fieldMessage(failure, "new_password_confirm"),
      });
      // A non-field error wins over a token error; both stay when field errors are shown.
      const bannerText =
        fieldMessage(failure, "non_field_errors") ?? fieldMessage(failure, "token");
      if (hasErrors(server)) {
        if (bannerText !== undefined) setBanner(bannerText);
        setErrors(server);
      } else {
        setBanner(failureText(failure, GENERIC_FAILURE));
      }
    } finally {
      setBusy(false);
    }
  };

  if (done) {
    return (
      <AuthScreen withHeader>
        <div className="mx-auto mb-4 flex size-14 items-center justify-center rounded-full bg-green-100 text-green-600 dark:bg-green-950 dark:text-green-400">
          <Check className="size-7" aria-hidden />
        </div>
        <h1 className="mb-4 text-center text-2xl font-semibold">Password Reset Successful</h1>
        <p className="mb-6 rounded-md bg-neutral-100 p-4 text-sm text-neutral-700 dark:bg-neutral-800 dark:text-neutral-300">
          Your password has been successfully reset. Redirecting to sign in...
        </p>
        <button
          type="button"
          className={SOLID_BUTTON}
          onClick={() => {
            void navigate("/signin");
          }}
        >
          Go to Sign In
        </button>
      </AuthScreen>
    );
  }

  return (
    <AuthScreen withHeader>
      <Logo className="mx-auto mb-4 size-12" />
      <CardTitle title="Reset Your Password" subtitle="Enter your new password below" />
      {banner && <ErrorBanner message={banner} />}
      <form noValidate onSubmit={(event) => void submit(event)}>
        <TextField
          className="mb-4"
          label="New Password"
          password
          revealSkipsTab
          value={newPassword}
          onChange={edit("newPassword", setNewPassword)}
          error={errors.newPassword}
          disabled={busy}
          placeholder="Enter new password"
          hint="Must be at least 8 characters"
          autoComplete="new-password"
        />
        <TextField
          className="mb-4"
          label="Confirm New Password"
          password
          revealSkipsTab
          value={newPasswordConfirm}
          onChange={edit("newPasswordConfirm", setNewPasswordConfirm)}
          error={errors.newPasswordConfirm}
          disabled={busy}
          placeholder="Confirm new password"
          autoComplete="new-password"
        />
        <SubmitButton label="Reset Password" busyLabel="Resetting Password..." busy={busy} />
      </form>
      <button
        type="button"
        className={`mt-2 ${LINK_BUTTON}`}
        disabled={busy}
        onClick={() => {
          void navigate("/signin");
        }}
      >
        <ArrowLeft className="size-4" aria-hidden />
        Back to Sign In
      </button>
    </AuthScreen>
  );
}
