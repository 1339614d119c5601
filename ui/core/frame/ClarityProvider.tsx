import { useEffect, type ReactNode } from "react";
import { useAuth } from "../session/useAuth";
import { CLARITY_ID } from "../settings";

type ClarityCall = (...args: unknown[]) => void;

declare global {
  interface Window {
    clarity?: ClarityCall & { q?: unknown[][] };
  }
}

/** Starts the usage analytics only when the build names a project; this program names none. */
export function ClarityProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const email = user?.email;

  useEffect(() => {
    if (!CLARITY_ID || window.clarity) return;
    const queue: unknown[][] = [];
    const clarity = Object.assign((...args: unknown[]) => queue.push(args), { q: queue });
    window.clarity = clarity;
    const script = document.createElement("script");
    script.async = true;
    script.src = `https://www.clarity.ms/tag/${encodeURIComponent(CLARITY_ID)}`;
    document.head.appendChild(script);
    window.clarity("consent");
  }, []);

  useEffect(() => {
    if (CLARITY_ID && email) window.clarity?.("identify", email);
  }, [email]);

  return children;
}
