import { lazy, Suspense, type ComponentType, type ReactNode } from "react";
import { Route, Routes } from "react-router";
import { ProtectedRoute } from "../core/frame/routes/ProtectedRoute";
import { PublicOnlyRoute } from "../core/frame/routes/PublicOnlyRoute";
import { NotFoundPage } from "./pages/NotFoundPage";
import { ScreenLoading } from "../core/ui/ScreenLoading";
import { SettingsRedirect } from "./pages/SettingsRedirect";
import { SignedInScreen } from "./pages/SignedInScreen";
import { StartRedirect } from "./pages/StartRedirect";

/** A screen's module, fetched the first time one of its routes shows: each screen is a chunk. */
function lazyScreen<N extends string>(load: () => Promise<Record<N, ComponentType>>, name: N) {
  return lazy(async () => ({ default: (await load())[name] }));
}

const SignInPage = lazyScreen(() => import("../accounts/screens/SignInPage"), "SignInPage");
const SignUpPage = lazyScreen(() => import("../accounts/screens/SignUpPage"), "SignUpPage");
const ForgotPasswordPage = lazyScreen(
  () => import("../accounts/screens/ForgotPasswordPage"),
  "ForgotPasswordPage",
);
const ResetPasswordContent = lazyScreen(
  () => import("../accounts/screens/ResetPasswordPage"),
  "ResetPasswordContent",
);
const VerifyEmailContent = lazyScreen(
  () => import("../accounts/screens/VerifyEmailPage"),
  "VerifyEmailContent",
);
const TrackPage = lazyScreen(() => import("../tracking/TrackPage"), "TrackPage");
const HistoryPage = lazyScreen(() => import("../history/HistoryPage"), "HistoryPage");
const DailyPage = lazyScreen(() => import("../insight/PeriodViewPages"), "DailyPage");
const WeeklyPage = lazyScreen(() => import("../insight/PeriodViewPages"), "WeeklyPage");
const MonthlyPage = lazyScreen(() => import("../insight/PeriodViewPages"), "MonthlyPage");
const StatisticsPage = lazyScreen(() => import("../insight/StatisticsPage"), "StatisticsPage");
const SettingsFrame = lazyScreen(() => import("../organize/SettingsFrame"), "SettingsFrame");
const AreasPage = lazyScreen(() => import("../organize/areas/AreasPage"), "AreasPage");
const ActivitiesPage = lazyScreen(
  () => import("../organize/activities/ActivitiesPage"),
  "ActivitiesPage",
);
const ProfilePage = lazyScreen(() => import("../profile/ProfilePage"), "ProfilePage");
const OnboardingPage = lazyScreen(() => import("../onboarding/OnboardingPage"), "OnboardingPage");

const signedOutOnly = (screen: ReactNode) => (
  <PublicOnlyRoute redirectTo="/">{screen}</PublicOnlyRoute>
);

const signedInOnly = (screen: ReactNode) => <ProtectedRoute>{screen}</ProtectedRoute>;

export function AppRoutes() {
  return (
    <Suspense fallback={<ScreenLoading />}>
      <Routes>
        <Route path="/" element={<StartRedirect />} />
        <Route
          path="/track"
          element={
            <SignedInScreen>
              <TrackPage />
            </SignedInScreen>
          }
        />
        <Route path="/history" element={signedInOnly(<HistoryPage />)} />
        <Route path="/daily" element={signedInOnly(<DailyPage />)} />
        <Route path="/weekly" element={signedInOnly(<WeeklyPage />)} />
        <Route path="/monthly" element={signedInOnly(<MonthlyPage />)} />
        <Route path="/statistics" element={signedInOnly(<StatisticsPage />)} />
        <Route path="/settings" element={<SettingsRedirect />} />
        <Route element={signedInOnly(<SettingsFrame />)}>
          <Route path="/settings/areas" element={<AreasPage />} />
          <Route path="/settings/activities" element={<ActivitiesPage />} />
        </Route>
        <Route path="/profile" element={signedInOnly(<ProfilePage />)} />
        <Route
          path="/onboarding"
          element={
            <SignedInScreen>
              <OnboardingPage />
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
    </Suspense>
  );
}
