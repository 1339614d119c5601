import { BrowserRouter } from "react-router";
import { ClarityProvider } from "../core/frame/ClarityProvider";
import { CredentialStoreNotice } from "../core/frame/credentials/CredentialStoreNotice";
import { DialogProvider } from "../core/frame/dialogs/DialogProvider";
import { ErrorBoundary } from "../core/frame/ErrorBoundary";
import { GlobalErrorHandler } from "../core/frame/GlobalErrorHandler";
import { GoogleProvider } from "../core/frame/GoogleProvider";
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
          <GoogleProvider>
            <AuthProvider>
              <TimeTrackingProvider>
                <ToastProvider>
                  <ResendVerificationProvider>
                    <DialogProvider>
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
                    </DialogProvider>
                  </ResendVerificationProvider>
                </ToastProvider>
              </TimeTrackingProvider>
            </AuthProvider>
          </GoogleProvider>
        </PageVisibilityProvider>
      </GlobalErrorHandler>
    </ThemeProvider>
  );
}
