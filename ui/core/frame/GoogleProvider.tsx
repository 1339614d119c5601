import { createContext, useContext, type ReactNode } from "react";
import { GOOGLE_CLIENT_ID } from "../settings";

const GoogleClientIdContext = createContext("");

/** Hands the build's Google client identifier to the Google sign-in button. */
export function GoogleProvider({ children }: { children: ReactNode }) {
  return <GoogleClientIdContext value={GOOGLE_CLIENT_ID}>{children}</GoogleClientIdContext>;
}

export function useGoogleClientId(): string {
  return useContext(GoogleClientIdContext);
}
