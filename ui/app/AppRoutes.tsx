import type { ReactNode } from "react";
import { Route, Routes } from "react-router";
import { ForgotPasswordPage } from "../accounts/screens/ForgotPasswordPage";
import { ResetPasswordContent } from "../accounts/screens/ResetPasswordPage";
import { SignInPage } from "../accounts/screens/SignInPage";
import { SignUpPage } from "../accounts/screens/SignUpPage";
import { VerifyEmailContent } from "../accounts/screens/VerifyEmailPage";
import { ProtectedRoute } from "../core/frame/routes/ProtectedRoute";
import { PublicOnlyRoute } from "../core/frame/routes/PublicOnlyRoute";
import { NotFoundPage } from "./pages/NotFoundPage";
import { ScreenPlaceholder } from "./pages/ScreenPlaceholder";
import { SettingsRedirect } from "./pages/SettingsRedirect";
import { SignedInScreen } from "./pages/SignedInScreen";
import { StartRedirect } from "./pages/StartRedirect";

const signedOutOnly = (screen: ReactNode) => (
  <PublicOnlyRoute redirectTo="/">{screen}</PublicOnlyRoute>
);

const protectedScreen = (title: string, description?: string) => (
  <ProtectedRoute>
    <ScreenPlaceholder title={title} {...(description !== undefined && { description })} />
  </ProtectedRoute>
);

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<StartRedirect />} />
      <Route
        path="/track"
        element={
          <SignedInScreen>
            <ScreenPlaceholder
              title="Track Activities"
              description="Start and manage your time tracking"
              note="Tracking your activities is coming in a later version of hourloom. What works today: your account (sign-up, sign-in, password reset and e-mail verification), the light and dark themes, and the check of your profile's time zone against this computer's."
              trackLink={null}
            />
          </SignedInScreen>
        }
      />
      <Route path="/history" element={protectedScreen("History")} />
      <Route
        path="/daily"
        element={protectedScreen("Daily View", "Track your daily progress and time allocation")}
      />
      <Route
        path="/weekly"
        element={protectedScreen("Weekly View", "Analyze your weekly time allocation and trends")}
      />
      <Route
        path="/monthly"
        element={protectedScreen(
          "Monthly View",
          "Review your monthly time allocation and progress",
        )}
      />
      <Route
        path="/statistics"
        element={protectedScreen("Statistics", "View time tracking statistics by activity or area")}
      />
      <Route path="/settings" element={<SettingsRedirect />} />
      <Route
        path="/settings/areas"
        element={protectedScreen("Settings", "Manage your life areas and activities")}
      />
      <Route
        path="/settings/activities"
        element={protectedScreen("Settings", "Manage your activities")}
      />
      <Route
        path="/profile"
        element={protectedScreen("Profile", "View and manage your account information")}
      />
      <Route
        path="/onboarding"
        element={
          <SignedInScreen>
            <ScreenPlaceholder
              title="Welcome to hourloom!"
              note="The guided setup of your areas and activities is coming in a later version of hourloom. You can go straight on for now."
              trackLink="Continue to Track"
            />
          </SignedInScreen>
        }
      />
      <Route path="/signin" element={signedOutOnly(<SignInPage />)} />
      <Route path="/signup" element={signedOutOnly(<SignUpPage />)} />
      <Route path="/forgot-password" element={signedOutOnly(<ForgotPasswordPage />)} />
      <Route path="/reset-password/:token?" element={signedOutOnly(<ResetPasswordContent />)} />
      <Route path="/verify-email/:token?" element={<VerifyEmailContent />} />
      <Route path="*" element={<NotFoundPage />} />
    </Routes>
  );
}
