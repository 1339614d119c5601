import { useEffect, useRef } from "react";
import { TURNSTILE_SITE_KEY } from "../../core/settings";
import { loadTurnstile } from "./turnstile";

export interface VerificationEvents {
  onVerify: (token: string) => void;
  onExpire: () => void;
  onError: () => void;
}

/** The sign-up's human check: the real widget with a site key, else a local stand-in. */
export function HumanVerification(events: VerificationEvents) {
  return TURNSTILE_SITE_KEY ? (
    <TurnstileWidget siteKey={TURNSTILE_SITE_KEY} {...events} />
  ) : (
    <LocalVerification {...events} />
  );
}

/** Keeps the latest callbacks without restarting the widget when the parent redraws. */
function useLatest(events: VerificationEvents) {
  const latest = useRef(events);
  useEffect(() => {
    latest.current = events;
  });
  return latest;
}

/** Without a site key the backend verifies nothing: a token is handed over at once. */
function LocalVerification(events: VerificationEvents) {
  const latest = useLatest(events);
  useEffect(() => {
    latest.current.onVerify(`local-${String(Date.now())}-${Math.random().toString(36).slice(2)}`);
  }, [latest]);
  return null;
}

/**
 * The widget runs in the background and shows its own challenge only when it needs the user;
 * whether it is invisible is the site key's setting, so the container takes no room otherwise.
 */
function TurnstileWidget({ siteKey, ...events }: VerificationEvents & { siteKey: string }) {
  const container = useRef<HTMLDivElement>(null);
  const latest = useLatest(events);

  useEffect(() => {
    let widgetId: string | null = null;
    let removed = false;
    loadTurnstile()
      .then((turnstile) => {
        if (removed || !container.current) return;
        widgetId = turnstile.render(container.current, {
          sitekey: siteKey,
          theme: "light",
          callback: (token) => {
            latest.current.onVerify(token);
          },
          "expired-callback": () => {
            latest.current.onExpire();
          },
          "error-callback": () => {
            latest.current.onError();
          },
        });
      })
      .catch((error: unknown) => {
        console.error("Human verification could not start:", error);
        if (!removed) latest.current.onError();
      });
    return () => {
      removed = true;
      if (widgetId !== null) window.turnstile?.remove(widgetId);
    };
  }, [siteKey, latest]);

  return <div ref={container} className="flex justify-center empty:hidden" />;
}
