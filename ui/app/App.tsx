import { BrowserRouter } from "react-router";
import { ClarityProvider } from "../core/frame/ClarityProvider";
import { CredentialStoreNotice } from "../core/frame/credentials/CredentialStoreNotice";
import { ErrorBoundary } from "../core/frame/ErrorBoundary";
import { GlobalErrorHandler } from "../core/frame/GlobalErrorHandler";
import { PageVisibilityProvider } from "../core/frame/animations/PageVisibilityProvider";
import { ResendVerificationProvider } from "../core/frame/resendVerification/ResendVerificationProvider";
import { NativeThemeSync } from "../core/frame/theme/NativeThemeSync";
import { ThemeProvider } from "../core/frame/theme/ThemeProvider";
import { TimezoneMismatchBanner } from "../core/frame/timezone/TimezoneMismatchBanner";
import { ToastProvider } from "../core/frame/toast/ToastProvider";
import { AuthProvider } from "../core/session/AuthProvider";
import { OnboardingTourLauncher } from "../onboarding/OnboardingTourLauncher";
import { TimeTrackingProvider } from "../core/tracking/TimeTrackingProvider";
import { AppRoutes } from "./AppRoutes";
import { DesktopAppShell } from "./frame/DesktopAppShell";
import { DesktopSidebar } from "./frame/DesktopSidebar";

export function App() {
  return (
    <BrowserRouter>
      <AppFrame />
    </BrowserRouter>
  );
}

/** The frame around every screen: the providers in their fixed order, the rail and the content. */
export function AppFrame() {
  return (
    <ThemeProvider>
      <GlobalErrorHandler>
        <PageVisibilityProvider>
          <AuthProvider>
            <TimeTrackingProvider>
              <ToastProvider>
                <ResendVerificationProvider>
                  <ErrorBoundary>
                    <ClarityProvider>
                      <NativeThemeSync />
                      <CredentialStoreNotice />
                      <DesktopSidebar />
                      <DesktopAppShell>
                        <TimezoneMismatchBanner />
                        <AppRoutes />
                        <OnboardingTourLauncher />
                      </DesktopAppShell>
                    </ClarityProvider>
                  </ErrorBoundary>
                </ResendVerificationProvider>
              </ToastProvider>
            </TimeTrackingProvider>
          </AuthProvider>
        </PageVisibilityProvider>
      </GlobalErrorHandler>
    </ThemeProvider>
  );
}
