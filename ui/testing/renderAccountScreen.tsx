import { Route, Routes } from "react-router";
import { ForgotPasswordPage } from "../accounts/screens/ForgotPasswordPage";
import { ResetPasswordContent } from "../accounts/screens/ResetPasswordPage";
import { SignInPage } from "../accounts/screens/SignInPage";
import { SignUpPage } from "../accounts/screens/SignUpPage";
import { VerifyEmailContent } from "../accounts/screens/VerifyEmailPage";
import { ThemeProvider } from "../core/frame/theme/ThemeProvider";
import { AuthProvider } from "../core/session/AuthProvider";
import { renderAt } from "./renderAt";

/** One of the account screens at `path`, with the session and theme and nothing else of the frame. */
export function renderAccountScreen(path: string) {
  return renderAt(
    path,
    <ThemeProvider>
      <AuthProvider>
        <Routes>
          <Route path="/signin" element={<SignInPage />} />
          <Route path="/signup" element={<SignUpPage />} />
          <Route path="/forgot-password" element={<ForgotPasswordPage />} />
          <Route path="/reset-password/:token?" element={<ResetPasswordContent />} />
          <Route path="/verify-email/:token?" element={<VerifyEmailContent />} />
          <Route path="*" element={null} />
        </Routes>
      </AuthProvider>
    </ThemeProvider>,
  );
}
