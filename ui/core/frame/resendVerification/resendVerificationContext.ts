import { createContext, useContext } from "react";

export interface ResendVerificationValue {
  resendLoading: boolean;
  /** Whole seconds of cool-down left; 0 when none. */
  resendCooldown: number;
  canResend: boolean;
  resendVerificationEmail: (email: string) => Promise<void>;
}

export const ResendVerificationContext = createContext<ResendVerificationValue | null>(null);

export function useResendVerification(): ResendVerificationValue {
  const value = useContext(ResendVerificationContext);
  if (!value) {
    throw new Error("useResendVerification must be used within a ResendVerificationProvider");
  }
  return value;
}
